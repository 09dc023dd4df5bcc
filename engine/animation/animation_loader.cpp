// animation_loader.cpp -- reading controllers field by field, naming the first bad one.
#include "engine/animation/animation_loader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace {

using nlohmann::json;

struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw BadField(where + ": " + what);
}

const json* Field(const json& o, const char* name) {
    auto it = o.find(name);
    return it == o.end() ? nullptr : &*it;
}

std::string String(const json& o, const char* name, const std::string& where, bool required) {
    const json* v = Field(o, name);
    if (!v) {
        if (required)
            Fail(where + "." + name, "missing");
        return {};
    }
    if (!v->is_string())
        Fail(where + "." + name, "expected a string");
    return v->get<std::string>();
}

float Number(const json& o, const char* name, const std::string& where, float fallback) {
    const json* v = Field(o, name);
    if (!v)
        return fallback;
    if (!v->is_number())
        Fail(where + "." + name, "expected a number");
    return v->get<float>();
}

bool Bool(const json& o, const char* name, const std::string& where, bool fallback) {
    const json* v = Field(o, name);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        Fail(where + "." + name, "expected true or false");
    return v->get<bool>();
}

const json& Array(const json& o, const char* name, const std::string& where) {
    const json* v = Field(o, name);
    if (!v)
        Fail(where + "." + name, "missing");
    if (!v->is_array())
        Fail(where + "." + name, "expected an array");
    return *v;
}

struct PropertyName {
    const char* name;
    AnimatedProperty property;
    int components;  // numbers per key (0: a sprite name)
};
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimatedProperty::LocalPosition, 3},
    {"localScale", AnimatedProperty::LocalScale, 3},
    {"localRotation", AnimatedProperty::LocalRotation, 3},
    {"color", AnimatedProperty::Color, 4},
    {"alpha", AnimatedProperty::Alpha, 1},
    {"sprite", AnimatedProperty::Sprite, 0},
    {"active", AnimatedProperty::Active, 1},
};

Track ParseTrack(const json& j, const std::string& where, const SpriteLookup& sprites) {
    if (!j.is_object())
        Fail(where, "expected an object");
    Track t;
    t.path = String(j, "path", where, false);
    std::string property = String(j, "property", where, true);
    const PropertyName* p = std::find_if(std::begin(kProperties), std::end(kProperties),
                                         [&](const PropertyName& n) { return property == n.name; });
    if (p == std::end(kProperties))
        Fail(where + ".property", "unknown property \"" + property + "\"");
    t.property = p->property;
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

    if (p->property == AnimatedProperty::Sprite && Field(j, "frames")) {
        const json& frames = Array(j, "frames", where);
        float fps = Number(j, "fps", where, 0.0f);
        if (fps <= 0.0f)
            Fail(where + ".fps", "expected frames per second above 0");
        std::vector<SpritePtr> frameSprites;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::string at = where + ".frames[" + std::to_string(i) + "]";
            if (!frames[i].is_string())
                Fail(at, "expected a sprite name");
            SpritePtr sprite = sprites ? sprites(frames[i].get<std::string>()) : nullptr;
            if (!sprite)
                Fail(at, "no sprite named \"" + frames[i].get<std::string>() + "\"");
            frameSprites.push_back(std::move(sprite));
        }
        if (frameSprites.empty())
            Fail(where + ".frames", "needs at least one frame");
        return Track::Flipbook(std::move(t.path), std::move(frameSprites), fps);
    }
    const json& keys = Array(j, "keys", where);
    if (keys.empty())
        Fail(where + ".keys", "needs at least one key");
    float lastTime = -1.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string at = where + ".keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_object())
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
            const json* v = Field(k, "v");
            if (!v)
                Fail(at + ".v", "missing");
            if (p->components == 1 && v->is_number()) {
                f.value[0] = v->get<float>();
            } else if (p->components == 1 && v->is_boolean()) {
                f.value[0] = v->get<bool>() ? 1.0f : 0.0f;
            } else {
                if (!v->is_array() || v->size() != static_cast<std::size_t>(p->components))
                    Fail(at + ".v", "expected " + std::to_string(p->components) + " numbers");
                for (int c = 0; c < p->components; ++c) {
                    if (!(*v)[static_cast<std::size_t>(c)].is_number())
                        Fail(at + ".v", "expected " + std::to_string(p->components) + " numbers");
                    f.value[c] = (*v)[static_cast<std::size_t>(c)].get<float>();
                }
            }
        }
        t.keys.push_back(std::move(f));
    }
    return t;
}

AnimatorState ParseState(const json& j, const std::string& where, const SpriteLookup& sprites) {
    if (!j.is_object())
        Fail(where, "expected an object");
    AnimatorState s;
    s.name = String(j, "name", where, true);
    s.hash = StateNameHash(s.name);
    s.loop = Bool(j, "loop", where, false);
    s.speed = Number(j, "speed", where, 1.0f);
    s.next = String(j, "next", where, false);
    if (const json* tracks = Field(j, "tracks")) {
        if (!tracks->is_array())
            Fail(where + ".tracks", "expected an array");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            s.tracks.push_back(
                ParseTrack((*tracks)[i], where + ".tracks[" + std::to_string(i) + "]", sprites));
        }
    }
    float lastKey = 0.0f;
    for (const Track& t : s.tracks)
        lastKey = std::max({lastKey, t.keys.back().time, t.duration});
    s.length = Number(j, "length", where, lastKey);
    if (s.length < 0.0f)
        Fail(where + ".length", "expected 0 or more");
    return s;
}

AnimatorLayer ParseLayer(const json& j, const std::string& where, const SpriteLookup& sprites) {
    AnimatorLayer layer;
    layer.name = String(j, "name", where, false);
    layer.defaultState = String(j, "defaultState", where, false);
    const json& states = Array(j, "states", where);
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::string at = where + ".states[" + std::to_string(i) + "]";
        AnimatorState s = ParseState(states[i], at, sprites);
        if (layer.FindState(s.hash) >= 0)
            Fail(at + ".name", "\"" + s.name + "\" appears twice");
        layer.states.push_back(std::move(s));
    }
    if (!layer.defaultState.empty() && layer.FindState(StateNameHash(layer.defaultState)) < 0)
        Fail(where + ".defaultState", "no state \"" + layer.defaultState + "\"");
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const AnimatorState& s = layer.states[i];
        if (!s.next.empty() && layer.FindState(StateNameHash(s.next)) < 0)
            Fail(where + ".states[" + std::to_string(i) + "].next", "no state \"" + s.next + "\"");
    }
    return layer;
}

}  // namespace

AnimatorControllerPtr ParseAnimatorController(std::string_view text, std::string_view source,
                                              const SpriteLookup& sprites, std::string* error) {
    std::string where(source);
    try {
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::parse_error& e) {
            Fail(where, std::string("not valid JSON: ") + e.what());
        }
        if (!doc.is_object())
            Fail(where, "expected an object");
        auto controller = std::make_shared<AnimatorController>();
        controller->name = String(doc, "name", where, false);
        if (const json* layers = Field(doc, "layers")) {
            if (!layers->is_array())
                Fail(where + ".layers", "expected an array");
            for (std::size_t i = 0; i < layers->size(); ++i) {
                std::string at = where + ".layers[" + std::to_string(i) + "]";
                if (!(*layers)[i].is_object())
                    Fail(at, "expected an object");
                controller->layers.push_back(ParseLayer((*layers)[i], at, sprites));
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
