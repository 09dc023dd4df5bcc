// platform_host_test.cpp -- what an attached scene gets from the host.
#include "engine/platform/platform_host.h"

#include <gtest/gtest.h>

#include "engine/audio/scene_audio.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

TEST(PlatformHost, AttachedSceneFindsTheRendererImagesAudioAndInput) {
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = 72;
    config.display.height = 148;
    PlatformHost host(config);
    EXPECT_EQ(host.GetAudio().DriverName(), "dummy");  // headless never probes a device
    Scene scene;
    host.Attach(scene);
    EXPECT_EQ(RenderSystem::Of(scene).GetRenderer(), &host.GetRenderer());
    EXPECT_EQ(RenderSystem::Of(scene).Images(), &host.GetImages());
    EXPECT_EQ(SceneAudio::Of(scene).System(), &host.GetAudio());
    EXPECT_EQ(SceneAudio::Of(scene).Clips(), &host.GetClips());
    EXPECT_EQ(ui::UiSystem::Of(scene).GetInput(), &host.GetInput());
    host.Detach();
    EXPECT_EQ(RenderSystem::Of(scene).Images(), nullptr);
    EXPECT_EQ(SceneAudio::Of(scene).System(), nullptr);
    EXPECT_EQ(ui::UiSystem::Of(scene).GetInput(), nullptr);
}

}  // namespace
}  // namespace engine
