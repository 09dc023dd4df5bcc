/*
 * Turns the JSON form of a view's animations into UIAnim entries, bound to the elements of a live
 * view or, with a null root, read just to find mistakes. ReadEntries reads the list, ReadEntry one
 * entry and ReadAnimation one animation, calling itself for the children of a sequence. Checking
 * and attaching share this path, so a file is held to the same rules in both. Errors leave as
 * JsonError from the field at fault. The outro cap comes after all entries are read, because it
 * depends on the delays of those before.
 */
#include "presentation/ui_animations/ui_animations_json.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/scene/transform.h"
#include "presentation/ui_animations/leaf_animations.h"
#include "presentation/ui_animations/play_audio_animation.h"
#include "presentation/ui_animations/sequence_animation.h"

namespace Ombrel::Util::UIAnimations {
namespace {

using engine::json::JsonNode;
using engine::json::JsonObject;

// Without a view (a check of the file alone) a target is only read, not looked up.
template <typename T>
engine::Handle<T> TargetOf(JsonObject& o, engine::SceneObject* root) {
    const std::string path = o.String("Target");
    if (!root)
        return {};
    // An empty path means the view's root itself; any other is searched from the root's transform.
    engine::Transform* found =
        path.empty() ? &root->GetTransform() : root->GetTransform().Find(path);
    if (!found)
        o.Field("Target").Fail("no element \"" + path + "\" in the view");
    // The element may exist and still lack what the animation drives, such as a FadeAnimation
    // aimed at an object without an Image.
    T* component = found->GetObject().GetComponent<T>();
    if (!component)
        o.Field("Target").Fail("\"" + path + "\" has no element of the needed kind");
    return component;
}

// A missing key gives a default vector. A present one must hold exactly two numbers, so [10] and
// [1, 2, 3] both fail.
engine::Vector2 Vec2(JsonObject& o, const std::string& key) {
    std::optional<JsonNode> n = o.Optional(key);
    if (!n)
        return {};
    std::vector<JsonNode> items = n->Array();
    if (items.size() != 2)
        n->Fail("needs two numbers");
    return {items[0].Float(), items[1].Float()};
}

// Same rule as Vec2, with three numbers.
engine::Vector3 Vec3(JsonObject& o, const std::string& key) {
    std::optional<JsonNode> n = o.Optional(key);
    if (!n)
        return {};
    std::vector<JsonNode> items = n->Array();
    if (items.size() != 3)
        n->Fail("needs three numbers");
    return {items[0].Float(), items[1].Float(), items[2].Float()};
}

// Absent means APPEND. Two spellings of each value are taken and "append" is not. Nothing is
// returned after Fail, so this relies on Fail throwing.
AnimationAddBehaviour AddBehaviourOf(JsonObject& o) {
    std::optional<JsonNode> n = o.Optional("AddBehaviour");
    if (!n)
        return AnimationAddBehaviour::APPEND;
    const std::string s = n->String();
    if (s == "APPEND" || s == "Append")
        return AnimationAddBehaviour::APPEND;
    if (s == "JOIN" || s == "Join")
        return AnimationAddBehaviour::JOIN;
    n->Fail("is \"" + s + "\", not APPEND or JOIN");
}

// Names match exactly, case included. It is called when IdleLoop is present, so an entry without
// it keeps UIAnim's default, Yoyo.
engine::LoopType LoopOf(const JsonNode& n) {
    const std::string s = n.String();
    if (s == "Restart")
        return engine::LoopType::Restart;
    if (s == "Yoyo")
        return engine::LoopType::Yoyo;
    if (s == "Incremental")
        return engine::LoopType::Incremental;
    n.Fail("is \"" + s + "\", not Restart, Yoyo or Incremental");
}

// Fills the fields the leaf animations share. Zero is a valid Duration or Delay, and a missing
// Ease keeps the curve the object was built with.
void ReadTweener(JsonObject& o, TweenerScriptedAnimation& a) {
    a.Delay = o.Float("Delay", 0.0f);
    a.From = o.Bool("From", false);
    a.Duration = o.Float("Duration", 0.0f);
    if (a.Duration < 0.0f || a.Delay < 0.0f)
        o.Fail("has a negative Duration or Delay");
    if (std::optional<JsonNode> ease = o.Optional("Ease")) {
        const std::string name = ease->String();
        if (!engine::TryParseEase(name.c_str(), a.Ease))
            ease->Fail("is \"" + name + "\", not an easing curve");
    }
}

// Makes a leaf and reads its shared fields; the caller then reads those of its own kind from the
// same JsonObject.
template <typename T>
std::shared_ptr<T> Leaf(JsonObject& o) {
    auto a = std::make_shared<T>();
    a->AddBehaviour = AddBehaviourOf(o);
    ReadTweener(o, *a);
    return a;
}

ScriptedAnimationPtr ReadAnimation(const JsonNode& node, engine::SceneObject* root);

// Two decimals for error texts: 0.456 becomes "0.46 s".
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
    return text;
}

// The animations are read whatever the intro, idle and outro flags say, so a mistake in one that
// is switched off is still refused.
UIAnim ReadEntry(const JsonNode& node, engine::SceneObject* root) {
    JsonObject o(node);
    UIAnim a;
    a.intro = o.Bool("intro", false);
    a.IntroDelay = o.Float("IntroDelay", 0.0f);
    if (std::optional<JsonNode> n = o.Optional("IntroAnim"))
        a.IntroAnim = ReadAnimation(*n, root);
    a.idle = o.Bool("idle", false);
    if (std::optional<JsonNode> n = o.Optional("IdleLoop"))
        a.IdleLoop = LoopOf(*n);
    if (std::optional<JsonNode> n = o.Optional("IdleAnim"))
        a.IdleAnim = ReadAnimation(*n, root);
    a.outro = o.Bool("outro", false);
    a.OutroDelay = o.Float("OutroDelay", 0.0f);
    // Refusing negatives also means the outro delays summed in ReadEntries can't shrink.
    if (a.IntroDelay < 0.0f || a.OutroDelay < 0.0f)
        o.Fail("has a negative IntroDelay or OutroDelay");
    if (std::optional<JsonNode> n = o.Optional("OutroAnim"))
        a.OutroAnim = ReadAnimation(*n, root);
    o.Finish();
    return a;
}

// `nodes` and `entries` run index for index, which lets the cap check below report on the JSON
// node of the entry that breaks it.
std::vector<UIAnim> ReadEntries(const JsonNode& node, engine::SceneObject* root,
                                bool& playOnStart) {
    JsonObject o(node);
    std::vector<UIAnim> entries;
    std::vector<JsonNode> nodes;
    playOnStart = o.Bool("PlayOnStart", false);
    if (std::optional<JsonNode> list = o.Optional("Animations"))
        nodes = list->Array();
    for (const JsonNode& entry : nodes)
        entries.push_back(ReadEntry(entry, root));
    o.Finish();
    // The outro cap, with the delays the entries add up to.
    float accumulated = 0.0f;
    // With two entries of OutroDelay 0.1 and outros of 0.15 s, the first ends at 0.25 s and the
    // second at 0.1 + 0.1 + 0.15 = 0.35 s, which is refused.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const float end = entries[i].OutroEnd(accumulated);
        // The small slack keeps float rounding from refusing an outro that is meant to end right
        // at the cap.
        if (end > UIAnimations::kMaxOutroSeconds + 1e-4f) {
            JsonObject entry(nodes[i]);
            entry.Field(entries[i].OutroDelay > 0.0f ? "OutroDelay" : "OutroAnim")
                .Fail("makes the outro end " + Seconds(end) +
                      " after the view starts closing; an outro may take at most " +
                      Seconds(UIAnimations::kMaxOutroSeconds));
        }
        // Added even when the entry's outro is off.
        accumulated += entries[i].OutroDelay;
    }
    return entries;
}

}  // namespace

ScriptedAnimationPtr ReadScriptedAnimation(const JsonNode& node, engine::SceneObject& root) {
    return ReadAnimation(node, &root);
}

UIAnim ReadUIAnim(const JsonNode& node, engine::SceneObject& root) {
    return ReadEntry(node, &root);
}

// The entries are thrown away; the outcome is whether a JsonError is thrown.
void CheckUIAnimations(const JsonNode& node) {
    bool playOnStart = false;
    ReadEntries(node, nullptr, playOnStart);
}

// The entries are read before the component is added, so an error leaves `root` without a
// half-filled UIAnimations.
UIAnimations& AttachUIAnimations(const JsonNode& node, engine::SceneObject& root) {
    bool playOnStart = false;
    std::vector<UIAnim> entries = ReadEntries(node, &root, playOnStart);
    UIAnimations& component = root.AddComponent<UIAnimations>();
    component.PlayOnStart = playOnStart;
    component.Animations = std::move(entries);
    return component;
}

namespace {

// Either returns an animation or throws. `type` picks the class, and each branch reads the fields
// of that class alone.
ScriptedAnimationPtr ReadAnimation(const JsonNode& node, engine::SceneObject* root) {
    JsonObject o(node);
    const std::string type = o.Field("type").String();
    ScriptedAnimationPtr result;
    if (type == "SequenceAnimation") {
        auto s = std::make_shared<SequenceAnimation>();
        s->AddBehaviour = AddBehaviourOf(o);
        // Children may be sequences themselves and look up their targets from the same root.
        // Without a list the sequence is empty.
        if (std::optional<JsonNode> list = o.Optional("Animations"))
            for (const JsonNode& child : list->Array())
                s->Animations.push_back(ReadAnimation(child, root));
        result = s;
    } else if (type == "CanvasGroupFade") {
        auto a = Leaf<CanvasGroupFade>(o);
        a->Target = TargetOf<engine::ui::CanvasGroup>(o, root);
        a->StartValue = o.Float("StartValue", 0.0f);
        result = a;
    } else if (type == "FadeAnimation") {
        auto a = Leaf<FadeAnimation>(o);
        a->Target = TargetOf<engine::ui::Image>(o, root);
        a->StartValue = o.Float("StartValue", 0.0f);
        result = a;
    } else if (type == "ScaleAnimation") {
        auto a = Leaf<ScaleAnimation>(o);
        a->Target = TargetOf<engine::ui::RectTransform>(o, root);
        // The default start differs by kind: 1 here, 0 for the fades and 0.1 for the punch.
        a->StartValue = o.Float("StartValue", 1.0f);
        result = a;
    } else if (type == "PunchAnimation") {
        auto a = Leaf<PunchAnimation>(o);
        a->Target = TargetOf<engine::ui::RectTransform>(o, root);
        a->StartValue = o.Float("StartValue", 0.1f);
        result = a;
    } else if (type == "TranslationAnimation") {
        auto a = Leaf<TranslationAnimation>(o);
        a->Target = TargetOf<engine::ui::RectTransform>(o, root);
        a->StartPos = Vec2(o, "StartPos");
        result = a;
    } else if (type == "RotateAnimation") {
        auto a = Leaf<RotateAnimation>(o);
        a->Target = TargetOf<engine::ui::RectTransform>(o, root);
        a->RotateTo = Vec3(o, "RotateTo");
        const std::string mode = o.String("Mode", "Fast");
        if (mode == "Fast")
            a->Mode = engine::tween::RotateMode::Fast;
        else if (mode == "FastBeyond360")
            a->Mode = engine::tween::RotateMode::FastBeyond360;
        else
            o.Field("Mode").Fail("is \"" + mode + "\", not Fast or FastBeyond360");
        result = a;
    } else if (type == "PlayAudioAnimation") {
        // A sound has no target, so this kind reads the same with and without a view.
        auto a = Leaf<PlayAudioAnimation>(o);
        a->AudioEventName = o.Field("AudioEvent").String();
        result = a;
    } else {
        o.Field("type").Fail("is \"" + type + "\", not a kind of animation");
    }
    // Must follow the branches, which have asked for all their fields by now.
    o.Finish();
    return result;
}

}  // namespace

}  // namespace Ombrel::Util::UIAnimations
