// widgets_test.cpp -- toggles and groups, text fields, texts, colour transitions, events.
#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

using WidgetsTest = UiFixture;

// Three toggles stand at x -300, 0 and 300 with the first one on, so a tap at 300 hits the third.
TEST_F(WidgetsTest, TogglesInAGroupAreExclusive) {
    SceneObject& row = Element("Modes", {0, 0}, {900, 200}, nullptr, false);
    auto& group = row.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    // Kept for the whole test, since a connection ends when its object goes away.
    std::vector<Subscription> connections;
    for (int i = 0; i < 3; ++i) {
        SceneObject& t =
            Element("Toggle", {-300.0f + i * 300.0f, 0}, {200, 200}, &row.GetTransform());
        auto& toggle = t.AddComponent<Toggle>();
        // The starting state is set before the toggle joins the group and before the listener is
        // connected, so the log begins empty.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
        connections.push_back(toggle.onValueChanged.Connect(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); }));
        toggles.push_back(&toggle);
    }
    Tap({300, 0});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    // The group switches the old toggle off before the new one reports that it is on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group.FirstActiveToggle(), toggles[2]);

    Tap({300, 0});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    group.allowSwitchOff = true;
    // The same tap as before now switches the toggle off, because the group may be left with none
    // on.
    Tap({300, 0});
    EXPECT_FALSE(group.AnyTogglesOn());

    toggles[1]->SetIsOn(true);
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(WidgetsTest, ToggleShowsItsCheckGraphicOnlyWhileOn) {
    SceneObject& t = Element("Toggle", {0, 0}, {200, 200});
    SceneObject& check = Element("Check", {0, 0}, {100, 100}, &t.GetTransform());
    auto& toggle = t.AddComponent<Toggle>();
    toggle.graphic = *check.GetComponent<Image>();
    // Updates the check's alpha at once: it is read below without running a frame, even though no
    // change is notified.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(check.GetComponent<Image>()->color.a, 0.0f);
    Tap({0, 0});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(check.GetComponent<Image>()->color.a, 1.0f);
}

TEST_F(WidgetsTest, DisabledButtonTintsAndIgnoresClicks) {
    SceneObject& o = Element("Button", {0, 0}, {400, 200});
    auto& button = o.AddComponent<Button>();
    // Without a fade the tint jumps to its target, so the colours can be compared exactly after
    // one frame.
    button.colors.fadeDuration = 0;
    int clicks = 0;
    auto connection = button.onClick.Connect([&] { ++clicks; });
    button.SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(o.GetComponent<Image>()->TransitionTint(), button.colors.disabledColor);
    button.SetInteractable(true);
    // Press and release are sent by hand instead of through Tap, so that the tint can be read
    // while the button is held.
    input.PointerDown(Screen({0, 0}));
    Frame();
    EXPECT_EQ(o.GetComponent<Image>()->TransitionTint(), button.colors.pressedColor);
    input.PointerUp(Screen({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o.GetComponent<Image>()->TransitionTint(), button.colors.normalColor);
}

// Follows one editing session: typing before focus, focus by tap, typing, deleting, hitting the
// limit and ending with Return.
TEST_F(WidgetsTest, TextFieldTakesTypingUntilReturn) {
    SceneObject& f = Element("Field", {0, 0}, {600, 100});
    SceneObject& label = Element("Text", {0, 0}, {600, 100}, &f.GetTransform(), false);
    SceneObject& hint = Element("Hint", {0, 0}, {600, 100}, &f.GetTransform(), false);
    auto& text = label.AddComponent<Text>();
    auto& placeholder = hint.AddComponent<Text>();
    auto& field = f.AddComponent<InputField>();
    field.textComponent = text;
    field.placeholder = placeholder;
    field.characterLimit = 5;
    std::string ended;
    auto connection = field.onEndEdit.Connect([&](const std::string& s) { ended = s; });

    // This text is dropped and not kept for later: once the field has focus it holds just what is
    // typed from then on.
    input.TextEntered("ignored");  // not focused yet
    Frame();
    EXPECT_EQ(field.GetText(), "");
    Tap({0, 0});
    EXPECT_TRUE(field.IsFocused());
    input.TextEntered("Zé");
    Frame();
    EXPECT_EQ(field.GetText(), "Zé");
    EXPECT_EQ(text.GetText(), "Zé");
    // The placeholder hides as soon as the field holds text.
    EXPECT_FALSE(placeholder.IsEnabled());
    input.KeyDown(Key::Backspace);
    Frame();
    // Released after the frame that handled it, so the key is no longer down while the next text
    // is typed.
    input.KeyUp(Key::Backspace);
    EXPECT_EQ(field.GetText(), "Z");  // the whole two-byte letter went
    // Joins the remaining "Z": the first four letters fit and the rest is cut off, instead of the
    // whole entry being refused.
    input.TextEntered("abcdefgh");
    Frame();
    EXPECT_EQ(field.GetText(), "Zabcd");  // five characters at most
    input.KeyDown(Key::Return);
    Frame();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "Zabcd");
}

TEST_F(WidgetsTest, PressingElsewhereEndsTextEditing) {
    auto& field = Element("Field", {0, 0}, {600, 100}).AddComponent<InputField>();
    // A plain image with no widget on it, spanning y 550 to 650, well clear of the field at -50 to
    // 50. Pressing it is still enough to take the focus away.
    Element("Other", {0, 600}, {600, 100});
    Tap({0, 0});
    EXPECT_TRUE(field.IsFocused());
    Tap({0, 600});
    EXPECT_FALSE(field.IsFocused());
}

// A tiny translator that knows one term in two languages and returns other terms unchanged. It
// then replaces each {[name]} marker with the value of that parameter, also when a marker occurs
// more than once.
class FakeLocalizer : public TextLocalizer {
public:
    std::string Translate(
        const std::string& term,
        const std::vector<std::pair<std::string, std::string>>& parameters) const override {
        std::string text = term == "stage_label"
                               ? (french ? "NIVEAU {[LEVEL_NUMBER]}" : "STAGE {[LEVEL_NUMBER]}")
                               : term;
        for (auto& [name, value] : parameters) {
            std::string key = "{[" + name + "]}";
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), value);
        }
        return text;
    }
    // Read on each Translate call, so flipping it acts as a language change without telling
    // anyone.
    bool french = false;
};

TEST_F(WidgetsTest, TextBoundToATermFollowsParametersAndLanguage) {
    FakeLocalizer localizer;
    UiSystem::Of(scene).SetLocalizer(&localizer);
    auto& text = Element("Label", {0, 0}, {400, 100}, nullptr, false).AddComponent<Text>();
    text.SetTerm("stage_label");
    text.SetParameter("LEVEL_NUMBER", "4");
    EXPECT_EQ(text.GetText(), "STAGE 4");
    text.SetParameter("LEVEL_NUMBER", "5");
    // No notification and no frame follow, so the text has to translate again when it is read.
    localizer.french = true;
    EXPECT_EQ(text.GetText(), "NIVEAU 5");
    text.SetText("plain");  // unbinds
    EXPECT_EQ(text.GetText(), "plain");
    // The localizer is a local of this test while the scene belongs to the fixture and lives
    // longer, so the pointer is taken back before the localizer goes.
    UiSystem::Of(scene).SetLocalizer(nullptr);
}

TEST(UiEvent, ListenersRunInOrderAndConnectionsRemoveThemselves) {
    UiEvent<int> event;
    std::vector<int> calls;
    auto first = event.Connect([&](int v) { calls.push_back(v); });
    {
        auto connection = event.Connect([&](int v) { calls.push_back(v * 10); });
        // Both listeners run, giving 1 and 10. The second connection ends with the block, so
        // Invoke(2) adds just 2, and after Reset the 3 reaches nobody.
        event.Invoke(1);
    }
    event.Invoke(2);
    first.Reset();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
    // A listener may remove itself while the event runs.
    UiEvent<> once;
    int count = 0;
    // Declared before the listener exists, so that the lambda can capture it by reference and end
    // its own connection during the call.
    UiEvent<>::Connection self;
    self = once.Connect([&] {
        ++count;
        self.Reset();
    });
    once.Invoke();
    once.Invoke();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(once.Count(), 0u);
}

}  // namespace
}  // namespace engine::ui
