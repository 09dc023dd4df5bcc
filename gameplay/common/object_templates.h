// object_templates.h -- the match's object templates: named recipes that build a scene object
// tree (a piece with its canvas, an enemy graphic, a bullet, an effect). Designer data names
// templates; the look registers the recipes once per scene, tests may register their own.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene/scene.h"

namespace Ombrel::Gameplay {

class ObjectTemplates final : public engine::SceneExtension {
public:
    // Builds the object under `parent` (local placement) and returns its root.
    using Recipe = std::function<engine::SceneObject&(engine::Scene&, engine::Transform* parent)>;

    explicit ObjectTemplates(engine::Scene& scene) : _scene(scene) {}
    static ObjectTemplates& Of(engine::Scene& scene) {
        return scene.GetExtension<ObjectTemplates>();
    }

    void Register(const std::string& name, Recipe recipe) { _recipes[name] = std::move(recipe); }
    // Adds a step after the recipe of `name` (parts a kind of object carries on top of a
    // common look); false when no such recipe is registered.
    bool Decorate(const std::string& name,
                  std::function<void(engine::Scene&, engine::SceneObject&)> step);
    bool Has(const std::string& name) const { return _recipes.count(name) > 0; }
    // The registered recipe, or an empty one.
    Recipe Find(const std::string& name) const {
        auto found = _recipes.find(name);
        return found == _recipes.end() ? Recipe() : found->second;
    }

    // An unknown name gives an empty object of that name (warned once per name), so a missing
    // look never stops a match.
    engine::SceneObject& Instantiate(const std::string& name, engine::Transform* parent = nullptr);

private:
    engine::Scene& _scene;
    std::map<std::string, Recipe> _recipes;
    std::map<std::string, bool> _warned;
};

}  // namespace Ombrel::Gameplay
