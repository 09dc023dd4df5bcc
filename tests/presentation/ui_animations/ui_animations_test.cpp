// ui_animations_test.cpp -- a view's intros start one after another by their delays and
// idle after; no outro means no wait; the JSON form names the file and field it rejects.
#include "presentation/ui_animations/ui_animations.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "presentation/ui_animations/leaf_animations.h"
#include "presentation/ui_animations/sequence_animation.h"
#include "presentation/ui_animations/ui_animations_json.h"

namespace Ombrel::Util::UIAnimations {
namespace {

// These tests build small scenes, play entry animations through UIAnimations or a single UIAnim,
// and step the scene by hand to see how element scales move. No wall clock is involved: time
// passes only through AdvanceFrame, a hundredth of a second per call, so durations below turn into
// frame counts (0.3 s is 30 frames). Entries are either built in code by the helpers or read from
// JSON by AttachUIAnimations. Calls that return a wait are checked against the lengths written in
// the entries, and rejected JSON is checked through the JsonError it throws.
constexpr double kFrame = 1.0 / 100.0;

// Scales the element linearly from its present size to 2, since StartValue is the end value unless
// From is set. Any scale other than 1 therefore means the animation has started.
std::shared_ptr<ScaleAnimation> Grow(engine::ui::RectTransform* rect, float duration) {
    auto a = std::make_shared<ScaleAnimation>();
    a->Target = rect;
    a->StartValue = 2.0f;
    a->Duration = duration;
    a->Ease = engine::Ease::Linear;
    return a;
}

struct View {
    engine::Scene scene;
    // Must stay below scene: members are built in declaration order, and this initializer calls
    // into scene.
    engine::SceneObject& root = scene.CreateObject("View");
    // The element is a child of root, so it is cloned along with root and a JSON Target can find
    // it by name.
    engine::ui::RectTransform& Element(const char* name) {
        return scene.CreateObject(name, &root.GetTransform())
            .AddComponent<engine::ui::RectTransform>();
    }
    float Scale(engine::ui::RectTransform& r) { return r.GetTransform().LocalScale().x; }
    // Seconds until the element first leaves scale 1.
    double StartOf(engine::ui::RectTransform& r, double limit) {
        // Each call moves the shared scene on from where the last call left it. The value returned
        // leaves out the frame that showed the change, and -1 means the element never moved within
        // the limit.
        for (double t = 0.0; t < limit; t += kFrame) {
            scene.AdvanceFrame(kFrame);
            if (Scale(r) != 1.0f)
                return t;
        }
        return -1.0;
    }
};

// Each delay counts from the start of the entry before it, so 0.1, 0.2 and 0.3 give starts at 0.1,
// 0.3 and 0.6 s.
TEST(UIAnimations, IntroDelaysAccumulateAndTheWaitIsTheLongestIntro) {
    View v;
    engine::ui::RectTransform* rects[3] = {&v.Element("A"), &v.Element("B"), &v.Element("C")};
    auto& anims = v.root.AddComponent<UIAnimations>();
    const float delays[3] = {0.1f, 0.2f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        UIAnim entry;
        entry.intro = true;
        entry.IntroDelay = delays[i];
        entry.IntroAnim = Grow(rects[i], 0.5f);
        anims.Animations.push_back(entry);
    }
    std::optional<engine::Wait> wait = anims.PlayIntro();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->GetKind(), engine::Wait::Kind::RealSeconds);
    // The wait holds the length of an intro without the delays: 0.5 s here, although the last
    // entry ends at 0.6 + 0.5 = 1.1 s.
    EXPECT_FLOAT_EQ(wait->Duration(), 0.5f);
    // Frame by frame, the first move is seen one frame after each start.
    const double expected[3] = {0.1, 0.3, 0.6};
    double elapsed = 0.0;
    for (int i = 0; i < 3; ++i) {
        // Adding kFrame counts the frame StartOf left out, which keeps elapsed equal to the
        // scene's time. Entry 0 is seen at about 0.11 s and entry 1 about 0.2 s later, at 0.31 s.
        elapsed += v.StartOf(*rects[i], 2.0) + kFrame;
        // Start times are sums of rounded fractions and can fall on either side of a frame edge,
        // so one frame of drift is allowed.
        EXPECT_NEAR(elapsed, expected[i] + kFrame, 1.5 * kFrame) << "entry " << i;
    }
}

TEST(UIAnimations, AnEntryWithoutIntroIdlesAtOnceAndOneWithIntroIdlesAfterIt) {
    View v;
    auto& a = v.Element("A");
    auto& b = v.Element("B");
    UIAnim noIntro;
    noIntro.idle = true;
    noIntro.IdleAnim = Grow(&a, 0.4f);
    // UIAnim::PlayIntro returns the intro's length. With no intro that is 0, and the idle starts
    // inside the call, before a frame has passed.
    EXPECT_EQ(noIntro.PlayIntro(0.0f, v.scene), 0.0f);
    EXPECT_TRUE(noIntro.IdleIsRunning());

    UIAnim withIntro;
    withIntro.intro = true;
    withIntro.IntroAnim = Grow(&b, 0.3f);
    withIntro.idle = true;
    withIntro.IdleAnim = Grow(&b, 0.4f);
    EXPECT_FLOAT_EQ(withIntro.PlayIntro(0.0f, v.scene), 0.3f);
    // Intro and idle drive the same element, so the idle has to hold back until the intro has
    // finished.
    EXPECT_FALSE(withIntro.IdleIsRunning());
    // 40 frames are 0.4 s, enough to pass the end of the 0.3 s intro.
    for (int i = 0; i < 40; ++i)
        v.scene.AdvanceFrame(kFrame);
    EXPECT_TRUE(withIntro.IdleIsRunning());
    // The outro stops the idle.
    withIntro.outro = true;
    withIntro.OutroAnim = Grow(&b, 0.2f);
    EXPECT_FLOAT_EQ(withIntro.PlayOutro(0.0f, v.scene), 0.2f);
    EXPECT_FALSE(withIntro.IdleIsRunning());
}

TEST(UIAnimations, WithoutOutrosThereIsNothingToWaitFor) {
    View v;
    auto& anims = v.root.AddComponent<UIAnimations>();
    UIAnim entry;
    entry.intro = true;
    entry.IntroAnim = Grow(&v.Element("A"), 0.5f);
    anims.Animations.push_back(entry);
    // An empty optional, not a wait of zero seconds, tells the caller that there is no outro. The
    // entry's intro must not be counted in its place.
    EXPECT_FALSE(anims.PlayOutro());
}

TEST(UIAnimations, ACloneAnimatesItsOwnElements) {
    View v;
    auto& a = v.Element("A");
    auto& anims = v.root.AddComponent<UIAnimations>();
    UIAnim entry;
    entry.intro = true;
    entry.IntroAnim = Grow(&a, 0.2f);
    anims.Animations.push_back(entry);
    // The entry holds a pointer to the original's element, so cloning has to point the copy's
    // animation at the copy's own child. If both shared one animation object, playing the copy
    // would move the original.
    engine::SceneObject& copy = engine::Templates::Clone(v.root);
    copy.GetComponent<UIAnimations>()->PlayIntro();
    // 30 frames are 0.3 s, past the end of the 0.2 s intro.
    for (int i = 0; i < 30; ++i)
        v.scene.AdvanceFrame(kFrame);
    EXPECT_FLOAT_EQ(v.Scale(a), 1.0f);
    EXPECT_FLOAT_EQ(copy.GetTransform().Find("A")->LocalScale().x, 2.0f);
}

TEST(UIAnimationsJson, ReadsTypedAnimationsAndNamesTheFieldItRejects) {
    View v;
    auto& panel = v.Element("Panel");
    // The audio step joins the scale step instead of following it, so it adds nothing to the
    // sequence's 0.25 s.
    auto doc = engine::json::JsonDocument::Parse(R"({"Animations": [{
        "intro": true, "IntroDelay": 0.1,
        "IntroAnim": {"type": "SequenceAnimation", "Animations": [
            {"type": "ScaleAnimation", "Target": "Panel", "StartValue": 2, "Duration": 0.25},
            {"type": "PlayAudioAnimation", "AudioEvent": "click", "AddBehaviour": "JOIN"}]}}]})",
                                                 "view_animations.json");
    UIAnimations& anims = AttachUIAnimations(doc.Root(), v.root);
    ASSERT_EQ(anims.Animations.size(), 1u);
    std::optional<engine::Wait> wait = anims.PlayIntro();
    ASSERT_TRUE(wait);
    // The 0.1 s IntroDelay is again left out of the wait.
    EXPECT_FLOAT_EQ(wait->Duration(), 0.25f);
    // Delay and sequence end at 0.1 + 0.25 = 0.35 s, and 40 frames reach 0.4 s.
    for (int i = 0; i < 40; ++i)
        v.scene.AdvanceFrame(kFrame);
    EXPECT_FLOAT_EQ(v.Scale(panel), 2.0f);

    // Each text has one mistake: an unknown type, a missing element, a fade on an element that has
    // only a RectTransform, an unknown ease, and a misspelled key that must not be skipped
    // silently.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"Animations": [{"IntroAnim": {"type": "Wobble"}}]})", "type"},
        {R"({"Animations": [{"IntroAnim": {"type": "ScaleAnimation", "Target": "Gone"}}]})",
         "Target"},
        {R"({"Animations": [{"IntroAnim": {"type": "FadeAnimation", "Target": "Panel"}}]})",
         "Target"},
        {R"({"Animations": [{"IntroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Ease": "Wiggly"}}]})",
         "Ease"},
        {R"({"Animations": [{"IntroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duraton": 1}}]})",
         "Duraton"},
    };
    for (const Case& c : cases) {
        auto bad = engine::json::JsonDocument::Parse(c.text, "view_animations.json");
        try {
            AttachUIAnimations(bad.Root(), v.root);
            // Reached only when nothing was thrown, which would mean the bad text was accepted.
            ADD_FAILURE() << c.text;
        } catch (const engine::json::JsonError& e) {
            EXPECT_EQ(e.File(), "view_animations.json");
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Ombrel::Util::UIAnimations

namespace Ombrel::Util::UIAnimations {
namespace {

// With from set, value is where the scale starts and the element's present scale is where it ends;
// otherwise value is the end.
std::shared_ptr<ScaleAnimation> ScaleTo(engine::ui::RectTransform* rect, float value,
                                        float duration, bool from = false) {
    auto a = std::make_shared<ScaleAnimation>();
    a->Target = rect;
    a->StartValue = value;
    a->Duration = duration;
    a->From = from;
    a->Ease = engine::Ease::Linear;
    return a;
}

UIAnim InAndOut(ScriptedAnimationPtr intro, ScriptedAnimationPtr outro) {
    UIAnim entry;
    entry.intro = true;
    entry.IntroAnim = std::move(intro);
    entry.outro = true;
    entry.OutroAnim = std::move(outro);
    return entry;
}

// Rounds to the nearest whole frame. Truncation alone could lose a frame when the division lands
// just below a whole number; 0.25 s gives 25 frames.
void RunFor(View& v, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
        v.scene.AdvanceFrame(kFrame);
}

TEST(UIAnimations, APausedGameStillAnimatesItsViews) {
    View v;
    auto& panel = v.Element("Panel");
    auto& anims = v.root.AddComponent<UIAnimations>();
    // The outro is wrapped in a sequence so that both a bare leaf and a sequence are tried with
    // game time stopped.
    auto seq = std::make_shared<SequenceAnimation>();
    seq->Animations.push_back(ScaleTo(&panel, 0.0f, 0.2f));
    anims.Animations.push_back(InAndOut(ScaleTo(&panel, 0.5f, 0.2f, true), seq));
    v.scene.GetTime().SetTimeScale(0.0f);  // the pause popup's match
    anims.PlayIntro();
    // A From animation sets its starting value inside PlayIntro, before any frame, so the view
    // does not show at full size first.
    EXPECT_FLOAT_EQ(v.Scale(panel), 0.5f);
    RunFor(v, 0.25);
    EXPECT_FLOAT_EQ(v.Scale(panel), 1.0f) << "the intro waited for the game to go on";
    anims.PlayOutro();
    RunFor(v, 0.25);
    EXPECT_FLOAT_EQ(v.Scale(panel), 0.0f) << "the outro waited for the game to go on";
}

TEST(UIAnimations, AViewClosedDuringItsIntroGoesStraightToItsOutroAndNeverIdles) {
    View v;
    auto& panel = v.Element("Panel");
    auto& anims = v.root.AddComponent<UIAnimations>();
    UIAnim entry = InAndOut(ScaleTo(&panel, 0.5f, 0.5f, true), ScaleTo(&panel, 0.0f, 0.2f));
    entry.idle = true;
    entry.IdleAnim = ScaleTo(&panel, 1.1f, 0.3f);
    anims.Animations.push_back(entry);
    anims.PlayIntro();
    // Leaves 0.4 s of the 0.5 s intro unplayed when the outro begins.
    RunFor(v, 0.1);
    anims.PlayOutro();
    // Past the outro's end and the intro's: the panel stays gone, nothing starts idling.
    for (int i = 0; i < 60; ++i) {
        v.scene.AdvanceFrame(kFrame);
        // The 0.2 s outro needs 20 frames. The loop goes on to 60, beyond the 40 frames the intro
        // had left, so an intro still running would pull the panel back towards 1 and be caught.
        if (i >= 20) {
            ASSERT_FLOAT_EQ(v.Scale(panel), 0.0f) << "frame " << i;
        }
    }
    // Asks the component's copy of the entry, because the local one was never played.
    EXPECT_FALSE(anims.Animations[0].IdleIsRunning());
}

// How long an outro takes as written: delays of the entries and of the leaves, sequences
// appended and joined; at most 0.3 s is taken, longer is refused naming the field.
TEST(UIAnimationsJson, AnOutroLongerThanTheCapIsRefusedNamingTheField) {
    View v;
    v.Element("Panel");
    v.Element("Dim").GetObject().AddComponent<engine::ui::Image>();
    struct Case {
        const char* entries;
        const char* field;  // nullptr: accepted
    } cases[] = {
        {R"({"outro": true, "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.3}})",
         nullptr},
        {R"({"outro": true, "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.31}})",
         "Animations[0].OutroAnim"},
        {R"({"outro": true, "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Delay": 0.2, "Duration": 0.15}})",
         "Animations[0].OutroAnim"},
        {R"({"outro": true, "OutroDelay": 0.2, "OutroAnim": {"type": "FadeAnimation", "Target": "Dim", "Duration": 0.15}})",
         "Animations[0].OutroDelay"},
        // The second entry waits for the first's delay too.
        {R"({"outro": true, "OutroDelay": 0.1, "OutroAnim": {"type": "FadeAnimation", "Target": "Dim", "Duration": 0.1}},
            {"outro": true, "OutroDelay": 0.05, "OutroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.2}})",
         "Animations[1].OutroDelay"},
        {R"({"outro": true, "OutroAnim": {"type": "SequenceAnimation", "Animations": [
                {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.2},
                {"type": "FadeAnimation", "Target": "Dim", "Duration": 0.3, "AddBehaviour": "JOIN"}]}})",
         nullptr},
        {R"({"outro": true, "OutroAnim": {"type": "SequenceAnimation", "Animations": [
                {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.2},
                {"type": "FadeAnimation", "Target": "Dim", "Duration": 0.2}]}})",
         "Animations[0].OutroAnim"},
        {R"({"outro": true, "OutroAnim": {"type": "SequenceAnimation", "Animations": [
                {"type": "ScaleAnimation", "Target": "Panel", "Duration": 0.2},
                {"type": "PlayAudioAnimation", "AudioEvent": "click", "Delay": 0.1}]}})",
         "Animations[0].OutroAnim"},
        // Only outros count: a long intro or idle keeps no one waiting.
        {R"({"intro": true, "IntroAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 2},
             "idle": true, "IdleAnim": {"type": "ScaleAnimation", "Target": "Panel", "Duration": 2}})",
         nullptr},
    };
    for (const Case& c : cases) {
        // The array brackets are added here so that a case can list several entries and test their
        // delays together.
        const std::string text = std::string(R"({"Animations": [)") + c.entries + "]}";
        auto doc = engine::json::JsonDocument::Parse(text, "ui_animations/Popup.json");
        // A fresh root for each case keeps components attached by earlier cases out of the way.
        engine::SceneObject& root = v.scene.CreateObject("Popup");
        // Both elements get an Image, so the fades have a valid target and length is the only
        // ground for refusal.
        for (const char* name : {"Panel", "Dim"}) {
            auto& o = v.scene.CreateObject(name, &root.GetTransform());
            o.AddComponent<engine::ui::RectTransform>();
            o.AddComponent<engine::ui::Image>();
        }
        try {
            UIAnimations& a = AttachUIAnimations(doc.Root(), root);
            EXPECT_EQ(c.field, nullptr) << "accepted " << c.entries;
            // The small allowance covers float rounding in an outro of exactly 0.3 s.
            EXPECT_LE(a.OutroSeconds(), UIAnimations::kMaxOutroSeconds + 1e-4f);
        } catch (const engine::json::JsonError& e) {
            // Has to be an ASSERT: it leaves the test before the null field is compared with a
            // string below.
            ASSERT_NE(c.field, nullptr) << e.what();
            EXPECT_EQ(e.File(), "ui_animations/Popup.json");
            // Path is compared whole. The entry's OutroDelay is named when it takes part in the
            // excess, as in 0.2 + 0.15 = 0.35 s; a leaf's own Delay counts towards OutroAnim.
            EXPECT_EQ(e.Path(), c.field) << e.what();
            EXPECT_NE(std::string(e.what()).find("0.3"), std::string::npos) << e.what();
        }
        // The check without a view refuses the same files.
        bool refused = false;
        try {
            // Gets only the document, so the length must be worked out from the JSON without any
            // scene elements.
            CheckUIAnimations(doc.Root());
        } catch (const engine::json::JsonError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.field != nullptr) << c.entries;
    }
}

}  // namespace
}  // namespace Ombrel::Util::UIAnimations
