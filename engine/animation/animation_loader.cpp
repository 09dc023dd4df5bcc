// animation_loader.cpp -- reading controllers field by field, naming the first bad one.
#include "engine/animation/animation_loader.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/json/json_reader.h"

namespace engine {
namespace {

using Node = json::JsonNode;

// Turns JSON text into an animator controller, working down from layers to states to tracks. Each
// parser is handed the path of its node and extends it for its children, so an error can say
// exactly where it arose. The first bad field throws this type, which abandons the whole parse.
// ParseAnimatorController catches it and returns null with the message, and LoadAnimatorController
// adds file reading and logging on top.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so callers may use an optional straight after the check that calls this. A
// message reads like "hit.json.layers[0].states[1].name: missing".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw BadField(where + ": " + what);
}

std::optional<Node> Field(const Node& o, const char* name) {
    return o.Find(name);
}

// A missing optional field reads as an empty string, so callers cannot tell it from one written as
// "". A required field only has to be present; it may be empty. A wrong type fails either way.
std::string String(const Node& o, const char* name, const std::string& where, bool required) {
    const std::optional<Node> v = Field(o, name);
    if (!v) {
        if (required)
            Fail(where + "." + name, "missing");
        return {};
    }
    if (!v->IsString())
        Fail(where + "." + name, "expected a string");
    return v->AsString();
}

// The fallback stands in for a missing field only; a value of the wrong type is an error. The
// fallback is not range checked, so callers pass an invalid one, such as -1 for a key's time, to
// make a missing field fail their own check.
float Number(const Node& o, const char* name, const std::string& where, float fallback) {
    const std::optional<Node> v = Field(o, name);
    if (!v)
        return fallback;
    if (!v->IsNumber())
        Fail(where + "." + name, "expected a number");
    return v->AsFloat();
}

bool Bool(const Node& o, const char* name, const std::string& where, bool fallback) {
    const std::optional<Node> v = Field(o, name);
    if (!v)
        return fallback;
    if (!v->IsBool())
        Fail(where + "." + name, "expected true or false");
    return v->AsBool();
}

// For arrays that must be there. The optional ones, "tracks" and "layers", are checked by their
// callers.
Node Array(const Node& o, const char* name, const std::string& where) {
    const std::optional<Node> v = Field(o, name);
    if (!v)
        Fail(where + "." + name, "missing");
    if (!v->IsArray())
        Fail(where + "." + name, "expected an array");
    return *v;
}

struct PropertyName {
    const char* name;
    AnimatedProperty property;
    int components;  // numbers per key (0: a sprite name)
};
// The component count decides how ParseTrack reads a key, and it may not exceed the four values a
// Keyframe holds.
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimatedProperty::LocalPosition, 3},
    {"localScale", AnimatedProperty::LocalScale, 3},
    {"localRotation", AnimatedProperty::LocalRotation, 3},
    {"color", AnimatedProperty::Color, 4},
    {"alpha", AnimatedProperty::Alpha, 1},
    {"sprite", AnimatedProperty::Sprite, 0},
    {"active", AnimatedProperty::Active, 1},
};

// Accepts either a flipbook ("frames" and "fps") or explicit "keys". Both ways reject an empty
// list, so a returned track has at least one key; ParseState relies on that when it takes the last
// one.
Track ParseTrack(const Node& j, const std::string& where, const SpriteLookup& sprites) {
    if (!j.IsObject())
        Fail(where, "expected an object");
    Track t;
    t.path = String(j, "path", where, false);
    std::string property = String(j, "property", where, true);
    const PropertyName* p = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const PropertyName& n) { return property == n.name; });
    if (p == std::end(kProperties))
        Fail(where + ".property", "unknown property \"" + property + "\"");
    t.property = p->property;
    // A sprite or an on/off flag has no in-between value, so these two default to step and refuse
    // "linear".
    bool stepped =
        p->property == AnimatedProperty::Sprite || p->property == AnimatedProperty::Active;
    std::string interpolation = String(j, "interpolation", where, false);
    if (interpolation.empty())
        t.interpolation = stepped ? Interpolation::Step : Interpolation::Linear;
    else if (interpolation == "step")
        t.interpolation = Interpolation::Step;
    else if (interpolation == "linear" && !stepped)
        t.interpolation = Interpolation::Linear;
    else
        Fail(where + ".interpolation", "\"" + interpolation + "\" is not allowed here");

    // "frames" wins if "keys" is present too. On any property but sprite it is ignored, and "keys"
    // is required.
    if (p->property == AnimatedProperty::Sprite && Field(j, "frames")) {
        const Node frames = Array(j, "frames", where);
        float fps = Number(j, "fps", where, 0.0f);
        if (fps <= 0.0f)
            Fail(where + ".fps", "expected frames per second above 0");
        std::vector<SpritePtr> frameSprites;
        for (std::size_t i = 0; i < frames.Size(); ++i) {
            std::string at = where + ".frames[" + std::to_string(i) + "]";
            if (!frames.At(i).IsString())
                Fail(at, "expected a sprite name");
            // An empty lookup finds nothing, so any sprite name then fails instead of leaving a
            // null sprite in the track.
            SpritePtr sprite = sprites ? sprites(frames.At(i).AsString()) : nullptr;
            if (!sprite)
                Fail(at, "no sprite named \"" + frames.At(i).AsString() + "\"");
            frameSprites.push_back(std::move(sprite));
        }
        if (frameSprites.empty())
            Fail(where + ".frames", "needs at least one frame");
        // Only the path is carried over from t; Flipbook sets the sprite property and step
        // interpolation itself.
        return Track::Flipbook(std::move(t.path), std::move(frameSprites), fps);
    }
    const Node keys = Array(j, "keys", where);
    if (keys.Size() == 0)
        Fail(where + ".keys", "needs at least one key");
    // Starts below any valid time so that the first key passes the order check. Equal times are
    // allowed; only going backwards fails.
    float lastTime = -1.0f;
    for (std::size_t i = 0; i < keys.Size(); ++i) {
        std::string at = where + ".keys[" + std::to_string(i) + "]";
        const Node k = keys.At(i);
        if (!k.IsObject())
            Fail(at, "expected an object");
        Keyframe f;
        f.time = Number(k, "t", at, -1.0f);
        if (f.time < 0.0f)
            Fail(at + ".t", "expected a time of 0 or more");
        if (f.time < lastTime)
            Fail(at + ".t", "keys must be in time order");
        lastTime = f.time;
        if (p->components == 0) {
            std::string name = String(k, "sprite", at, true);
            f.sprite = sprites ? sprites(name) : nullptr;
            if (!f.sprite)
                Fail(at + ".sprite", "no sprite named \"" + name + "\"");
        } else {
            const std::optional<Node> v = Field(k, "v");
            if (!v)
                Fail(at + ".v", "missing");
            // A single-component property takes a bare number or a bool, so "active" can be
            // written true (1) or false (0). A one-element array also works, through the last
            // branch.
            if (p->components == 1 && v->IsNumber()) {
                f.value[0] = v->AsFloat();
            } else if (p->components == 1 && v->IsBool()) {
                f.value[0] = v->AsBool() ? 1.0f : 0.0f;
            } else {
                // The size is checked before any element is read, so a colour with three numbers
                // is refused rather than padded.
                if (!v->IsArray() || v->Size() != static_cast<std::size_t>(p->components))
                    Fail(at + ".v", "expected " + std::to_string(p->components) + " numbers");
                for (int c = 0; c < p->components; ++c) {
                    if (!v->At(static_cast<std::size_t>(c)).IsNumber())
                        Fail(at + ".v", "expected " + std::to_string(p->components) + " numbers");
                    f.value[c] = v->At(static_cast<std::size_t>(c)).AsFloat();
                }
            }
        }
        t.keys.push_back(std::move(f));
    }
    return t;
}

AnimatorState ParseState(const Node& j, const std::string& where, const SpriteLookup& sprites) {
    if (!j.IsObject())
        Fail(where, "expected an object");
    AnimatorState s;
    s.name = String(j, "name", where, true);
    s.hash = StateNameHash(s.name);
    s.loop = Bool(j, "loop", where, false);
    s.speed = Number(j, "speed", where, 1.0f);
    s.next = String(j, "next", where, false);
    if (const std::optional<Node> tracks = Field(j, "tracks")) {
        if (!tracks->IsArray())
            Fail(where + ".tracks", "expected an array");
        for (std::size_t i = 0; i < tracks->Size(); ++i) {
            s.tracks.push_back(
                ParseTrack(tracks->At(i), where + ".tracks[" + std::to_string(i) + "]", sprites));
        }
    }
    // The default length is the end of the longest track. Four frames at 8 per second have their
    // last key at 0.375 but a duration of 0.5, so the state lasts 0.5. Without tracks it is 0. An
    // explicit "length" replaces this, even if it is shorter.
    float lastKey = 0.0f;
    for (const Track& t : s.tracks)
        lastKey = std::max({lastKey, t.keys.back().time, t.duration});
    s.length = Number(j, "length", where, lastKey);
    if (s.length < 0.0f)
        Fail(where + ".length", "expected 0 or more");
    return s;
}

// Expects an object; both callers check that first. State names are verified here, so a parsed
// layer has no dangling "defaultState" or "next".
AnimatorLayer ParseLayer(const Node& j, const std::string& where, const SpriteLookup& sprites) {
    AnimatorLayer layer;
    layer.name = String(j, "name", where, false);
    layer.defaultState = String(j, "defaultState", where, false);
    const Node states = Array(j, "states", where);
    for (std::size_t i = 0; i < states.Size(); ++i) {
        std::string at = where + ".states[" + std::to_string(i) + "]";
        AnimatorState s = ParseState(states.At(i), at, sprites);
        // Compared by hash because lookups are by hash: a second state with the same one could
        // never be found.
        if (layer.FindState(s.hash) >= 0)
            Fail(at + ".name", "\"" + s.name + "\" appears twice");
        layer.states.push_back(std::move(s));
    }
    // DefaultStateIndex would quietly use the first state for an unknown name, so a misspelt one
    // is caught here.
    if (!layer.defaultState.empty() && layer.FindState(StateNameHash(layer.defaultState)) < 0)
        Fail(where + ".defaultState", "no state \"" + layer.defaultState + "\"");
    // A second pass, since "next" may name a state that comes later in the array.
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const AnimatorState& s = layer.states[i];
        if (!s.next.empty() && layer.FindState(StateNameHash(s.next)) < 0)
            Fail(where + ".states[" + std::to_string(i) + "].next", "no state \"" + s.next + "\"");
    }
    return layer;
}

}  // namespace

// Returns null on any failure, never a half-built controller. The message goes to error if one is
// given; on success error is left as it was.
AnimatorControllerPtr ParseAnimatorController(std::string_view text, std::string_view source,
                                              const SpriteLookup& sprites, std::string* error) {
    std::string where(source);
    try {
        std::optional<json::JsonDocument> parsed;
        try {
            parsed = json::JsonDocument::Parse(text, where);
        } catch (const json::JsonError& e) {
            // Gives syntax errors the same "path: problem" form as field errors. The throw leaves
            // this handler and is caught by the outer one.
            Fail(e.Path().empty() ? where : where + "." + e.Path(), e.Problem());
        }
        const Node doc = parsed->Root();
        if (!doc.IsObject())
            Fail(where, "expected an object");
        auto controller = std::make_shared<AnimatorController>();
        controller->name = String(doc, "name", where, false);
        // A file either lists "layers" or is itself a single layer with "states" at the root. In
        // the short form ParseLayer reads the controller's "name" as the layer's, so it is
        // overwritten with "Base Layer".
        if (const std::optional<Node> layers = Field(doc, "layers")) {
            if (!layers->IsArray())
                Fail(where + ".layers", "expected an array");
            for (std::size_t i = 0; i < layers->Size(); ++i) {
                std::string at = where + ".layers[" + std::to_string(i) + "]";
                if (!layers->At(i).IsObject())
                    Fail(at, "expected an object");
                controller->layers.push_back(ParseLayer(layers->At(i), at, sprites));
            }
        } else {
            controller->layers.push_back(ParseLayer(doc, where, sprites));
            controller->layers.back().name = "Base Layer";
        }
        return controller;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return nullptr;
    }
}

// An unreadable file and a bad one both end in a logged error and null. The file's path is passed
// as the source, so it begins each parse message.
AnimatorControllerPtr LoadAnimatorController(const std::filesystem::path& file,
                                             const SpriteLookup& sprites) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Animation: cannot read " + file.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    AnimatorControllerPtr c = ParseAnimatorController(text.str(), file.string(), sprites, &error);
    if (!c)
        Log::Error("Animation: " + error);
    return c;
}

}  // namespace engine
