// Animator: state time under each time mode, transitions, keyframed tracks, the loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_loader.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// At a tenth of a second per step, five frames reach the middle of Idle's 1 s loop, two frames
// reach Hit's second sprite key at 0.2 s, and four frames use up Hit's 0.4 s.
constexpr double kFrame = 0.1;

// Sets nothing but the name, because the tests tell sprites apart by name.
SpritePtr NamedSprite(std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    return s;
}

// Passed to the loader to resolve sprite names. It builds a new Sprite on each call, so two
// lookups of one name give different pointers and the checks compare names. The null for "missing"
// drives the loader's "no sprite named" case.
SpritePtr Lookup(std::string_view name) {
    if (name == "missing")
        return nullptr;
    return NamedSprite(std::string(name));
}

// An enemy-like figure: "Body" bobs while idle, swaps sprites and squashes when hit.
constexpr const char* kEnemy = R"({
  "name": "Enemy", "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "tracks": [
      {"path": "Body", "property": "localPosition",
       "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 1, 0]}, {"t": 1, "v": [0, 0, 0]}]},
      {"path": "Body", "property": "sprite", "keys": [{"t": 0, "sprite": "idle"}]}]},
    {"name": "Hit", "next": "Idle", "tracks": [
      {"path": "Body", "property": "sprite",
       "keys": [{"t": 0, "sprite": "hit_a"}, {"t": 0.2, "sprite": "hit_b"}]},
      {"path": "Body", "property": "localScale",
       "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.4, "v": [2, 0.5, 1]}]},
      {"path": "Body", "property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.4, "v": 0}]}]}
  ]})";

// Member order matters: each reference is initialised from the members above it, so the scene must
// come first, then root, then body as its child. The Animator sits on the root and reaches the
// child through the track path "Body".
struct Figure {
    Scene scene;
    SceneObject& root = scene.CreateObject("Enemy");
    SceneObject& body = scene.CreateObject("Body", &root.GetTransform());
    SpriteRenderer& sprite = body.AddComponent<SpriteRenderer>();
    Animator& animator = root.AddComponent<Animator>();

    // The controller is set once the whole hierarchy exists. EXPECT_TRUE does not stop the
    // constructor, so after a failed parse the error text is printed and the null controller is
    // still handed on.
    Figure() {
        std::string error;
        auto controller = ParseAnimatorController(kEnemy, "enemy.json", Lookup, &error);
        EXPECT_TRUE(controller) << error;
        animator.SetController(controller);
    }
    // The "(none)" fallback turns a missing sprite into a readable mismatch instead of a null
    // dereference.
    std::string SpriteName() const { return sprite.sprite ? sprite.sprite->name : "(none)"; }
    float BodyY() const { return body.GetTransform().LocalPosition().y; }
};

// No frame is advanced here: state, length and first sprite must all be in place as soon as
// SetController returns.
TEST(Animator, StartsInTheDefaultStateWithItsLengthKnownAtOnce) {
    Figure f;
    AnimatorStateInfo info = f.animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(f.SpriteName(), "idle");
    // "Hit" has no length of its own: its last key's time.
    f.animator.Play("Hit", 0, 0.0f);
    // The sprite track ends at 0.2 s but scale and alpha run to 0.4 s, so the latest key over all
    // tracks sets the length.
    EXPECT_FLOAT_EQ(f.animator.GetCurrentAnimatorStateInfo(0).length, 0.4f);
    // A query for layer -1 yields an info with length zero, although Play accepts -1 as a layer.
    EXPECT_EQ(f.animator.GetCurrentAnimatorStateInfo(-1).length, 0.0f);
}

TEST(Animator, TimeModesUnderEachTimeScale) {
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        // Five frames of 0.1 s times the scale that applies, divided by Idle's 1 s length. Normal
        // at scale 0.5 gives 0.25, while UnscaledTime gives 0.5 at any scale listed.
        float normalizedAfterFiveFrames;
    };
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 1.0f, 0.5f},
        {AnimatorUpdateMode::Normal, 0.5f, 0.25f},
        {AnimatorUpdateMode::Normal, 0.0f, 0.0f},
        {AnimatorUpdateMode::UnscaledTime, 0.0f, 0.5f},
        {AnimatorUpdateMode::UnscaledTime, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // A new figure for each case, so state time starts from zero.
        Figure f;
        f.animator.updateMode = c.mode;
        f.scene.GetTime().SetTimeScale(c.timeScale);
        for (int i = 0; i < 5; ++i)
            f.scene.AdvanceFrame(kFrame);
        EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime,
                    c.normalizedAfterFiveFrames, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " scale " << c.timeScale;
        // On the rising half of the bob, y goes from 0 to 1 in 0.5 s, so y is twice the normalized
        // time: 0.25 gives 0.5. This holds only up to 0.5, which no case exceeds.
        EXPECT_NEAR(f.BodyY(), c.normalizedAfterFiveFrames * 2.0f, 1e-4f);
    }
}

TEST(Animator, LoopsWrapAndAStateThatEndsMovesToItsNext) {
    Figure f;
    for (int i = 0; i < 13; ++i)
        f.scene.AdvanceFrame(kFrame);
    // 1.3 s into a 1 s loop: normalized 1.3, pose at 0.3 s.
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.3f, 1e-4f);
    // Between the keys at 0 s and 0.5 s, 0.3 s is 0.6 of the way from 0 to 1.
    EXPECT_NEAR(f.BodyY(), 0.6f, 1e-4f);

    f.animator.Play("Hit", 0, 0.0f);  // restarts and shows its first pose at once
    EXPECT_EQ(f.SpriteName(), "hit_a");
    f.scene.AdvanceFrame(kFrame);
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(f.SpriteName(), "hit_b");  // stepped at 0.2 s
    // 0.2 s is halfway through the 0.4 s tracks, so x scale is midway between 1 and 2, and alpha
    // midway between 1 and 0. Unlike the sprite, these values are interpolated.
    EXPECT_NEAR(f.body.GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(f.sprite.color.a, 0.5f, 1e-4f);
    // Playing the current state again without a time keeps it going; with one it restarts.
    f.animator.Play("Hit");
    // Still 0.2 s of 0.4 s; a restart would show 0 here.
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    f.animator.Play("Hit", -1, 0.0f);
    EXPECT_NEAR(f.animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-4f);
    for (int i = 0; i < 5; ++i)
        f.scene.AdvanceFrame(kFrame);
    // 0.5 s: Hit (0.4 s) ended 0.1 s ago and Idle took over.
    AnimatorStateInfo info = f.animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // The time left over after Hit ends counts toward Idle: 0.5 s less 0.4 s is 0.1 s of a 1 s
    // state. The hand-over loses no time.
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f);
    EXPECT_EQ(f.SpriteName(), "idle");
}

// Covers two separate failures: a state name that does not exist, and a known state on a layer
// that does not exist. Each must log one warning and leave Idle running.
TEST(Animator, UnknownStateIsReportedAndChangesNothing) {
    Figure f;
    // Created after the Figure, so the count below covers just the two Play calls.
    LogCapture log;
    f.animator.Play("Laugh", 0, 0.0f);
    f.animator.Play("Hit", 3, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(f.animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// The whole object is switched off and on, not just the component. First with the flag at its
// default, which rewinds to Idle, then with keepStateOnDisable set, which leaves Hit current.
TEST(Animator, ReenablingRewindsToTheDefaultState) {
    Figure f;
    f.animator.Play("Hit", 0, 0.0f);
    f.root.SetActive(false);
    f.root.SetActive(true);
    EXPECT_TRUE(f.animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    f.animator.keepStateOnDisable = true;
    f.animator.Play("Hit", 0, 0.5f);
    f.root.SetActive(false);
    f.root.SetActive(true);
    EXPECT_TRUE(f.animator.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
}

// The clone gets no SetController call of its own, yet it must animate, and move its own "Body"
// rather than the original's.
TEST(Animator, CloneDrivesItsOwnChildrenAndAGoneTargetIsSkipped) {
    Figure f;
    SceneObject& copy = Templates::Clone(f.root);
    auto* animator = copy.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Transform* copyBody = copy.GetTransform().Find("Body");
    ASSERT_NE(copyBody, nullptr);
    for (int i = 0; i < 5; ++i)
        f.scene.AdvanceFrame(kFrame);
    // Five frames end on the 0.5 s key, the top of the bob.
    EXPECT_NEAR(copyBody->LocalPosition().y, 1.0f, 1e-4f);
    // Takes the target away from the original's animator while the clone keeps its own. f.body and
    // f.sprite must not be used after this.
    f.scene.Destroy(&f.body);
    for (int i = 0; i < 3; ++i)
        f.scene.AdvanceFrame(kFrame);
    // At 0.8 s the bob is 0.3 s into its 0.5 s fall: 1 - 0.3 / 0.5 = 0.4.
    EXPECT_NEAR(copyBody->LocalPosition().y, 0.4f, 1e-4f);
}

// This controller names no defaultState and its track has no path, so the only state starts by
// itself and the track acts on the animator's own object.
TEST(Animator, FlipbookShowsEachFrameForItsShareOfTheLength) {
    Scene scene;
    SceneObject& fx = scene.CreateObject("fx");
    auto& sprite = fx.AddComponent<SpriteRenderer>();
    auto& animator = fx.AddComponent<Animator>();
    std::string error;
    animator.SetController(ParseAnimatorController(
        R"({"states": [{"name": "Fly", "loop": true, "tracks": [
              {"property": "sprite", "frames": ["f0", "f1", "f2", "f3"], "fps": 10}]}]})",
        "fly.json", Lookup, &error));
    ASSERT_TRUE(error.empty()) << error;
    // Four frames at 10 fps last 0.4 s.
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 0.4f);
    std::string shown;
    for (int i = 0; i < 6; ++i) {
        // The name is read before the frame advances, so the samples fall at 0, 0.1, up to 0.5 s.
        // The fifth, at 0.4 s, has wrapped back to f0.
        shown += sprite.sprite->name + " ";
        scene.AdvanceFrame(kFrame);
    }
    EXPECT_EQ(shown, "f0 f1 f2 f3 f0 f1 ");
}

// Each message is the source name, then the path to the bad field with array indices, then the
// reason. When the root itself is wrong there is no path, only the source name.
TEST(AnimationLoader, BadDataNamesTheSourceAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"[1]", "a.json: expected an object"},
        {"{\"states\": [{\"name\": \"A\", \"tracks\": [{\"property\": \"wobble\", \"keys\": "
         "[]}]}]}",
         "a.json.states[0].tracks[0].property: unknown property \"wobble\""},
        {"{\"states\": [{\"name\": \"A\", \"tracks\": [{\"property\": \"localScale\", \"keys\": "
         "[{\"t\": 0, \"v\": [1, 2]}]}]}]}",
         "a.json.states[0].tracks[0].keys[0].v: expected 3 numbers"},
        {"{\"states\": [{\"name\": \"A\", \"tracks\": [{\"property\": \"sprite\", \"keys\": "
         "[{\"t\": 0, \"sprite\": \"missing\"}]}]}]}",
         "a.json.states[0].tracks[0].keys[0].sprite: no sprite named \"missing\""},
        {"{\"defaultState\": \"B\", \"states\": [{\"name\": \"A\"}]}",
         "a.json.defaultState: no state \"B\""},
        {"{\"states\": [{\"name\": \"A\", \"next\": \"C\"}]}",
         "a.json.states[0].next: no state \"C\""},
        {"{\"states\": [{\"name\": \"A\", \"tracks\": [{\"property\": \"sprite\", \"frames\": "
         "[\"a\", 3], \"fps\": 8}]}]}",
         "a.json.states[0].tracks[0].frames[1]: expected a sprite name"},
        {"{\"states\": [{\"name\": \"A\"}, {\"name\": \"A\"}]}",
         "a.json.states[1].name: \"A\" appears twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseAnimatorController(c.json, "a.json", Lookup, &error), nullptr) << c.json;
        // The full text is compared, so rewording a loader message means updating the table.
        EXPECT_EQ(error, c.message);
    }
}

// 1e400 is beyond the largest double, about 1.8e308, so the parser cannot store it.
TEST(AnimationLoader, ANumberTooLargeToHoldNamesTheSourceAndField) {
    std::string error;
    EXPECT_EQ(ParseAnimatorController("{\"states\": [{\"name\": \"A\", \"speed\": 1e400}]}",
                                      "a.json", Lookup, &error),
              nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix check and whatever
    // follows the prefix is left open.
    EXPECT_EQ(error.rfind("a.json.states[0].speed: number out of range", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
