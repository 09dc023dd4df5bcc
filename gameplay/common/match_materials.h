// match_materials.h -- render materials by designer name (bullet bodies and glows by power
// level). The look registers them; an unknown name gives no material (plain white).
#pragma once

#include <map>
#include <string>

#include "engine/render/material.h"
#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

class MatchMaterials final : public engine::SceneExtension {
public:
    explicit MatchMaterials(engine::Scene&) {}
    static MatchMaterials& Of(engine::Scene& scene) { return scene.GetExtension<MatchMaterials>(); }

    void Register(engine::MaterialPtr material) {
        if (material)
            _materials[material->name] = std::move(material);
    }
    engine::MaterialPtr Get(const std::string& name) const {
        auto it = _materials.find(name);
        return it == _materials.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, engine::MaterialPtr> _materials;
};

}  // namespace Ombrel::Gameplay
