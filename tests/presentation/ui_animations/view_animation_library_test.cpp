// view_animation_library_test.cpp -- a folder of view animation files: each bad file is
// reported naming the file and the field and left out, the good ones reach their views.
#include "presentation/ui_animations/view_animation_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/ui_animations/ui_animations.h"

namespace Ombrel::Util::UIAnimations {
namespace {

namespace fs = std::filesystem;

// Animation files are written to a temporary folder, loaded by a ViewAnimationLibrary and then
// attached to views. Loading happens in the library's constructor, which checks what can be judged
// from the text alone and logs an error for a file it leaves out. Whether a Target exists is known
// only once Attach is given a view, so a file can load well and still be refused there. This text
// is the valid file both tests use, with a 0.3 s intro and a 0.15 s outro.
constexpr const char* kGood = R"({"Animations": [{"intro": true, "outro": true,
    "IntroAnim": {"type": "ScaleAnimation", "Target": "Panel", "StartValue": 0.8, "From": true,
                  "Duration": 0.3, "Ease": "OutBack"},
    "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "StartValue": 0, "Duration": 0.15}}]})";

// The process id keeps parallel test runs apart. Within one process the path is the same each
// time, so only one Folder may exist at once.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("bb-view-anims-" + std::to_string(::getpid()));
    Folder() {
        // Clears whatever an earlier run with the same process id left behind, so stray files
        // cannot change the results.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // library reads it.
        std::ofstream(path / name) << text;
    }
};

TEST(ViewAnimationLibrary, EachBadFileIsNamedWithItsFieldAndLeftOut) {
    const struct Case {
        const char* view;
        const char* text;
        const char* named;  // in the error, after the file's name
    } cases[] = {
        {"NotJson", "{\"Animations\": [", "not valid JSON"},
        {"UnknownKind", R"({"Animations": [{"IntroAnim": {"type": "Wobble"}}]})",
         "Animations[0].IntroAnim.type"},
        {"Typo", R"({"Animations": [{"intro": true, "IntroAnimation": {}}]})", "Animations[0]"},
        {"BadEase",
         R"({"Animations": [{"IntroAnim": {"type": "FadeAnimation", "Target": "Dim", "Ease": "Wobbly"}}]})",
         "Animations[0].IntroAnim.Ease"},
        {"LongOutro",
         R"({"Animations": [{"outro": true, "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.5}}]})",
         "Animations[0].OutroAnim"},
        {"NumberTarget",
         R"({"Animations": [{"IntroAnim": {"type": "ScaleAnimation", "Target": 3}}]})",
         "Animations[0].IntroAnim.Target"},
        {"NegativeDelay", R"({"Animations": [{"IntroDelay": -1}]})", "Animations[0]"},
    };
    Folder folder;
    folder.Write("SettingsView.json", kGood);
    folder.Write("notes.txt", "not an animation file");
    for (const Case& c : cases)
        folder.Write(std::string(c.view) + ".json", c.text);
    // Must exist before the library, whose constructor logs the errors looked for below.
    engine::LogCapture log;
    ViewAnimationLibrary library(folder.path);
    EXPECT_TRUE(library.Has("SettingsView"));
    // Only .json files are taken, and a view's name is the file name without its extension.
    EXPECT_FALSE(library.Has("notes"));
    for (const Case& c : cases) {
        EXPECT_FALSE(library.Has(c.view)) << c.view;
        const std::string file = std::string("ui_animations/") + c.view + ".json";
        bool named = false;
        // Level, file and field must all meet in a single line; spread over several lines they
        // would not count.
        for (const engine::LogLine& line : log.Lines())
            named |= line.level == engine::LogLevel::Error &&
                     line.text.find(file) != std::string::npos &&
                     line.text.find(c.named) != std::string::npos;
        EXPECT_TRUE(named) << c.view << " not reported with " << c.named;
    }
    // The exact count shows one error for each bad file, and none for the good file or the text
    // file.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), static_cast<int>(std::size(cases)));
}

TEST(ViewAnimationLibrary, AViewGetsItsOwnFileUnlessItsElementsAreMissingOrItHasItsOwn) {
    Folder folder;
    folder.Write("SettingsView.json", kGood);
    // All three files hold the same text, so different results can only come from the views.
    folder.Write("PauseView.json", kGood);
    folder.Write("QuitConfirmView.json", kGood);
    ViewAnimationLibrary library(folder.path);
    engine::Scene scene;
    // The return type is spelled out because a plain lambda would return the object by value
    // instead of a reference to the one in the scene.
    auto view = [&](const char* name, bool withPanel) -> engine::SceneObject& {
        engine::SceneObject& root = scene.CreateObject(name);
        if (withPanel)
            scene.CreateObject("Panel", &root.GetTransform())
                .AddComponent<engine::ui::RectTransform>();
        return root;
    };
    engine::LogCapture log;
    engine::SceneObject& settings = view("SettingsView", true);
    ASSERT_TRUE(library.Attach(settings));
    std::optional<engine::Wait> intro = settings.GetComponent<UIAnimations>()->PlayIntro();
    ASSERT_TRUE(intro);
    EXPECT_FLOAT_EQ(intro->Duration(), 0.3f);

    engine::SceneObject& pause = view("PauseView", false);
    EXPECT_FALSE(library.Attach(pause));
    // A refused Attach must leave the view as it was, without a half-filled component.
    EXPECT_EQ(pause.GetComponent<UIAnimations>(), nullptr);
    EXPECT_TRUE(log.HasPart("ui_animations/PauseView.json: Animations[0].IntroAnim.Target"));

    engine::SceneObject& quit = view("QuitConfirmView", true);
    // A component the view already has wins over the file, and Attach reports false without
    // replacing it.
    UIAnimations& own = quit.AddComponent<UIAnimations>();
    EXPECT_FALSE(library.Attach(quit));
    EXPECT_EQ(quit.GetComponent<UIAnimations>(), &own);

    EXPECT_FALSE(library.Attach(view("UnknownView", true)));
    // A folder that does not exist gives an empty library instead of an exception.
    EXPECT_FALSE(ViewAnimationLibrary(folder.path / "missing").Has("SettingsView"));
}

}  // namespace
}  // namespace Ombrel::Util::UIAnimations
