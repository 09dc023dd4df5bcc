// layer_settings.cpp -- reading the layer table and the collision matrix.
#include "engine/physics/layer_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/physics/physics_scene.h"
#include "engine/scene/layers.h"

namespace engine::physics {
namespace {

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
    auto fail = [&](const std::string& where, const std::string& problem) {
        error = fileName + ": " + where + ": " + problem;
        return std::nullopt;
    };
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded())
        return fail("(top level)", "not valid JSON");
    if (!doc.is_object())
        return fail("(top level)", "expected an object");

    LayerSettings s;
    s.names[0] = kDefaultName;
    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_object())
        return fail("layers", "expected an object of layer names and numbers");
    for (auto it = layers->begin(); it != layers->end(); ++it) {
        const std::string where = "layers." + it.key();
        if (it.key().empty())
            return fail(where, "a layer name may not be empty");
        if (!it->is_number_integer())
            return fail(where, "expected a layer number");
        auto layer = it->get<std::int64_t>();
        if (layer < 0 || layer >= kLayerCount)
            return fail(where, "layer " + std::to_string(layer) + " is outside 0-31");
        auto& slot = s.names[static_cast<std::size_t>(layer)];
        if (layer != 0 && !slot.empty())
            return fail(where, "layer " + std::to_string(layer) + " is already \"" + slot + "\"");
        int same = FindLayer(s, it.key());
        if (same >= 0 && same != layer)
            return fail(where, "the name is already layer " + std::to_string(same));
        slot = it.key();
    }

    auto collide = doc.find("collide");
    if (collide == doc.end() || !collide->is_array())
        return fail("collide", "expected a list of layer-name pairs");
    for (std::size_t i = 0; i < collide->size(); ++i) {
        const nlohmann::json& pair = (*collide)[i];
        const std::string where = "collide[" + std::to_string(i) + "]";
        if (!pair.is_array() || pair.size() != 2)
            return fail(where, "expected a pair of layer names");
        int ends[2];
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string at = where + "[" + std::to_string(k) + "]";
            if (!pair[k].is_string())
                return fail(at, "expected a layer name");
            ends[k] = FindLayer(s, pair[k].get<std::string>());
            if (ends[k] < 0)
                return fail(at, "unknown layer \"" + pair[k].get<std::string>() + "\"");
        }
        s.matrix.Set(ends[0], ends[1], true);
    }
    return s;
}

std::optional<LayerSettings> LoadLayerSettings(const std::string& path, std::string& error) {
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
    for (int i = 0; i < kLayerCount; ++i)
        Layers::SetName(i, settings.names[static_cast<std::size_t>(i)]);
    PhysicsScene::SetProjectCollisionMatrix(settings.matrix);
}

}  // namespace engine::physics
