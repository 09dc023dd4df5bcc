// The quit question over the hub, drawn headless at the portrait size;
// BB_UPDATE_SCREENSHOTS=1 writes it to docs/screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/localisation/localisation.h"
#include "engine/platform/platform_host.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_localisation/localisation_text_localizer.h"
#include "framework/app/back_button.h"
#include "screens/quit/quit_confirm_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// Draws the quit question over the hub without a window and saves the picture. The constructor
// attaches a headless 540 by 1110 host to the scene and gives the UI English texts; the test then
// starts the game, reaches the hub, presses Back and takes the screenshot. The host and localizer
// must be in place before Start, so that the screens are built with them.
class QuitLook : public GameFixture {
protected:
    QuitLook() {
        engine::PlatformConfig config;
        config.display.headless = true;
        config.display.width = 540;
        config.display.height = 1110;
        config.assetsFolder = BB_ASSETS_DIR;
        host = std::make_unique<engine::PlatformHost>(config);
        host->Attach(scene);
        auto& loc = engine::Localisation::Shared();
        loc.LoadFolder(std::string(BB_ASSETS_DIR "/localisation"));
        loc.SetLanguage("en");
        localizer = std::make_unique<engine::LocalisationTextLocalizer>(loc);
        engine::ui::UiSystem::Of(scene).SetLocalizer(localizer.get());
    }
    ~QuitLook() override {
        // The UI system was given a bare pointer, so it is cleared while the localizer still
        // lives; the members are destroyed only after this body ends.
        engine::ui::UiSystem::Of(scene).SetLocalizer(nullptr);
        host->Detach();
    }

    std::unique_ptr<engine::PlatformHost> host;
    std::unique_ptr<engine::LocalisationTextLocalizer> localizer;
};

TEST_F(QuitLook, TheQuestionOverTheHub) {
    WriteSave([](PersistentData& save) {
        save.gameProgress.currentStage = 3;
        save.gameProgress.lastDayPlay = Model::SaveFile::DateTime::Now();  // no daily popup
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    Frames(30);
    Controllers::BackButton::Press(scene, *Machine());
    Frames(30);
    ASSERT_NE(scene.FindObjectOfType<UI::QuitConfirmView>(), nullptr);
    const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
    // Without the variable the picture goes to the test's own folder, and the documentation stays
    // untouched.
    const std::filesystem::path file =
        update ? std::filesystem::path(BB_DOCS_DIR) / "quit_confirmation.png"
               : folder / "quit_confirmation.png";
    ASSERT_TRUE(host->GetRenderer().SaveScreenshot(file));
    // Only the file's size is checked, with no comparison against a stored picture, so a changed
    // look does not fail here.
    EXPECT_GT(std::filesystem::file_size(file), 20'000u) << "more than a blank screen";
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
