// layer_settings.cpp -- reading the layer table and the collision matrix.
#include "engine/physics/layer_settings.h"

#include <fstream>
#include <sstream>

#include "engine/json/json_reader.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/layers.h"

namespace engine::physics {
namespace {

// Reads layer names and colliding pairs from JSON, checks them and hands them to the engine.
// LoadLayerSettings reads the file and passes its text to ParseLayerSettings, which returns
// complete settings, or nothing and one error line. Names are read before pairs, since pairs refer
// to layers by name. Applying is a separate step, so a refused file leaves the current layers as
// they were.
constexpr const char* kDefaultName = "Default";

int FindLayer(const LayerSettings& s, const std::string& name) {
    for (int i = 0; i < kLayerCount; ++i) {
        if (s.names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

}  // namespace

std::optional<LayerSettings> ParseLayerSettings(const std::string& json,
                                                const std::string& fileName, std::string& error) {
    // Returns nullopt, so each check can set the error and leave the function in one statement.
    auto fail = [&](const std::string& where, const std::string& problem) {
        error = fileName + ": " + where + ": " + problem;
        return std::nullopt;
    };
    auto parsed = engine::json::JsonDocument::TryParse(json, fileName);
    if (!parsed)
        return fail("(top level)", "not valid JSON");
    const engine::json::JsonNode doc = parsed->Root();
    if (!doc.IsObject())
        return fail("(top level)", "expected an object");

    LayerSettings s;
    // Set before the file is read, so pairs may use "Default" without the file listing it.
    s.names[0] = kDefaultName;
    auto layers = doc.Find("layers");
    if (!layers || !layers->IsObject())
        return fail("layers", "expected an object of layer names and numbers");
    for (const auto& [name, value] : layers->Members()) {
        const std::string where = "layers." + name;
        if (name.empty())
            return fail(where, "a layer name may not be empty");
        if (!value.IsInteger())
            return fail(where, "expected a layer number");
        auto layer = value.AsInt64();
        if (layer < 0 || layer >= kLayerCount)
            return fail(where, "layer " + std::to_string(layer) + " is outside 0-31");
        auto& slot = s.names[static_cast<std::size_t>(layer)];
        // Layer 0 is exempt because its slot is already filled: "Ground": 0 replaces "Default",
        // while a second name for layer 8 is refused.
        if (layer != 0 && !slot.empty())
            return fail(where, "layer " + std::to_string(layer) + " is already \"" + slot + "\"");
        int same = FindLayer(s, name);
        // Finding the name on the same layer is fine, which lets a file state "Default": 0.
        // "Default": 3 is refused while layer 0 still has that name.
        if (same >= 0 && same != layer)
            return fail(where, "the name is already layer " + std::to_string(same));
        slot = name;
    }

    auto collide = doc.Find("collide");
    if (!collide || !collide->IsArray())
        return fail("collide", "expected a list of layer-name pairs");
    for (std::size_t i = 0; i < collide->Size(); ++i) {
        const engine::json::JsonNode pair = collide->At(i);
        const std::string where = "collide[" + std::to_string(i) + "]";
        if (!pair.IsArray() || pair.Size() != 2)
            return fail(where, "expected a pair of layer names");
        int ends[2];
        for (std::size_t k = 0; k < 2; ++k) {
            // Names the exact entry in the error text, such as "collide[1][0]" for the first name
            // of the second pair.
            const std::string at = where + "[" + std::to_string(k) + "]";
            const engine::json::JsonNode end = pair.At(k);
            if (!end.IsString())
                return fail(at, "expected a layer name");
            ends[k] = FindLayer(s, end.AsString());
            if (ends[k] < 0)
                return fail(at, "unknown layer \"" + end.AsString() + "\"");
        }
        // Order within a pair does not matter and a repeated pair changes nothing. Naming one
        // layer twice makes it collide with itself.
        s.matrix.Set(ends[0], ends[1], true);
    }
    return s;
}

std::optional<LayerSettings> LoadLayerSettings(const std::string& path, std::string& error) {
    // Binary mode passes the bytes on unchanged, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLayerSettings(text.str(), path, error);
}

void ApplyLayerSettings(const LayerSettings& settings) {
    // Goes through the whole table, passing unnamed layers on as empty strings.
    for (int i = 0; i < kLayerCount; ++i)
        Layers::SetName(i, settings.names[static_cast<std::size_t>(i)]);
    PhysicsScene::SetProjectCollisionMatrix(settings.matrix);
}

}  // namespace engine::physics
