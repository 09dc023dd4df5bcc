// platform_host_test.cpp -- what an attached scene gets from the host.
#include "engine/platform/platform_host.h"

#include <gtest/gtest.h>

#include "engine/audio/scene_audio.h"
#include "engine/core/log.h"
#include "engine/platform/quit_request.h"
#include "engine/platform/screenshot_recorder.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Runs a headless PlatformHost with a Scene attached and checks what the scene can reach, what it
// draws on top and when it asks to stop. Attach hands the host's services to the scene's systems,
// AdvanceFrame then drives input, drawing and the onFrameDrawn callback, and Detach takes the
// services back. The host is declared before the scene in each test, so it outlives it. The
// recorder test hangs a ScreenshotRecorder on that callback to count frames.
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
    // The scene lives on after Detach, so its systems must not keep pointers into the host.
    EXPECT_EQ(RenderSystem::Of(scene).Images(), nullptr);
    EXPECT_EQ(SceneAudio::Of(scene).System(), nullptr);
    EXPECT_EQ(ui::UiSystem::Of(scene).GetInput(), nullptr);
}

TEST(PlatformHost, TheProfileReadoutShowsTheLastFramesSystemsAndCountsOverTheGame) {
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = 360;
    config.display.height = 740;
    config.profileReadout = true;
    PlatformHost host(config);
    Scene scene;
    host.Attach(scene);
    ASSERT_EQ(RenderSystem::Of(scene).Overlays().size(), 1u);
    // Overlays are held by base type; the cast gives null if the entry is some other overlay.
    auto* readout = dynamic_cast<ProfileReadout*>(RenderSystem::Of(scene).Overlays()[0]);
    ASSERT_NE(readout, nullptr);
    scene.AdvanceFrame(1.0 / 60.0);
    // The readout describes a finished frame, so a second one is run after the first has been
    // measured.
    scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_NE(readout->Text().find("platform input"), std::string::npos) << readout->Text();
    EXPECT_NE(readout->Text().find("draws "), std::string::npos) << readout->Text();
    host.Detach();
    EXPECT_TRUE(RenderSystem::Of(scene).Overlays().empty());
}

TEST(PlatformHost, TheGamesQuitRequestEndsTheLoopAfterThatFrame) {
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = 72;
    config.display.height = 148;
    PlatformHost host(config);
    Scene scene;
    host.Attach(scene);
    scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_FALSE(host.QuitRequested());
    QuitRequest::Of(scene).Request();
    // The request was made between frames, so it takes effect when the next AdvanceFrame
    // completes.
    EXPECT_FALSE(host.QuitRequested());  // the frame in progress still ends and shows
    scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_TRUE(host.QuitRequested());
    host.Detach();
}

TEST(ScreenshotRecorder, SavesTheChosenFrameAndEveryNth) {
    auto folder = std::filesystem::temp_directory_path() / "bb_screenshot_recorder";
    // Clears what an earlier run may have left, so the existence checks below prove that this run
    // wrote the files.
    std::filesystem::remove_all(folder);
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = 36;
    config.display.height = 74;
    PlatformHost host(config);
    Scene scene;
    host.Attach(scene);
    ScreenshotPlan plan;
    plan.file = folder / "third.png";
    plan.atFrame = 3;
    plan.folder = folder / "series";
    plan.every = 4;
    plan.prefix = "match";
    ScreenshotRecorder shots(host.GetRenderer(), plan);
    // The callback holds a reference to shots, so no frame may be drawn after the recorder is
    // gone.
    host.onFrameDrawn = [&] { shots.OnFrameDrawn(); };
    // Nine frames hit frame 3 once and the multiples of four at 4 and 8; the next, 12, is out of
    // reach.
    for (int i = 0; i < 9; ++i)
        scene.AdvanceFrame(1.0 / 60.0);
    host.Detach();
    EXPECT_EQ(shots.Frame(), 9);
    EXPECT_FALSE(shots.Failed());
    // In order of saving; the series names carry the frame number padded to five digits.
    std::vector<std::filesystem::path> expected{folder / "third.png",
                                                folder / "series" / "match-00004.png",
                                                folder / "series" / "match-00008.png"};
    EXPECT_EQ(shots.Saved(), expected);
    for (const auto& f : expected)
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
    std::filesystem::remove_all(folder);

    LogCapture log;
    ScreenshotPlan unwritable;
    // No folder can be made under /proc on Linux, so the save has to fail.
    unwritable.file = "/proc/no-such-dir/x.png";
    ScreenshotRecorder bad(host.GetRenderer(), unwritable);
    // SaveNow needs no frame callback, so it works after Detach while the host still owns the
    // renderer.
    EXPECT_FALSE(bad.SaveNow());
    EXPECT_TRUE(bad.Failed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
