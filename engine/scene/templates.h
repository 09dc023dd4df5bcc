// templates.h -- making object trees from named templates and copying live subtrees.
//
//   engine::TemplateRegistry views;
//   views.Register("PlayView", [](engine::SceneObject& root) {
//       root.AddComponent<PlayView>();
//       scene_of(root).CreateObject("Header", &root.GetTransform());
//   });
//   engine::SceneObject* view = views.Instantiate(scene, "PlayView", &canvas);  // nullptr: missing
//   engine::SceneObject& copy = engine::Templates::Clone(row, &container, false);
//
// The whole tree is built or copied before any of its components wakes: Awake and
// OnEnable run once it is in place, parents first.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

// Builds a template's content under a fresh root named after the template. The root
// and whatever the builder creates under it are inactive in the hierarchy while it runs.
using TemplateBuilder = std::function<void(SceneObject& root)>;

class Templates {
public:
    // Builds `builder` under `parent`. With `keepWorld` the placement the builder gave the
    // root is kept in world space; otherwise it is kept relative to `parent`.
    static SceneObject& Build(Scene& scene, std::string_view name, const TemplateBuilder& builder,
                              Transform* parent = nullptr, bool keepWorld = false);
    // Copies a live object with its children and every copyable component (a
    // non-copyable one is left out with a warning). The copy is active as the original
    // is; it keeps the original's layer and names. Each copied component's OnCloned
    // then remaps its handles into the copy.
    static SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr,
                              bool keepWorld = false);
};

// Templates by resource name, registered once at start.
class TemplateRegistry {
public:
    // Replaces a template of the same name (with a warning).
    void Register(std::string name, TemplateBuilder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    // The tree, or nullptr when no template has this name (the caller reports it).
    SceneObject* Instantiate(Scene& scene, std::string_view name, Transform* parent = nullptr,
                             bool keepWorld = false) const;

private:
    std::map<std::string, TemplateBuilder, std::less<>> _builders;
};

}  // namespace engine
