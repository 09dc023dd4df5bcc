// view_template_library.cpp -- building templates on first use.
#include "app/shell/view_template_library.h"

namespace Ombrel::Controllers {

// Builds view templates on demand and caches them by name, all under one shared holder object.
ViewTemplateLibrary::ViewTemplateLibrary(engine::Scene& scene,
                                         const engine::TemplateRegistry& registry)
    : _scene(scene), _registry(registry) {}

ViewTemplate ViewTemplateLibrary::Find(std::string_view name) {
    // A cached handle whose object has been destroyed does not count, so the template is built
    // again and its entry overwritten below.
    if (auto found = _built.find(name); found != _built.end() && found->second.IsAlive())
        return found->second;
    if (!_registry.Has(name))
        return {};
    engine::SceneObject* holder = _holder.Get();
    if (!holder) {
        holder = &_scene.CreateObject("ViewTemplates");
        // Deactivated before anything is instantiated beneath it, so the templates start out under
        // an inactive parent.
        holder->SetActive(false);
        holder->SetSurvivesSceneChange(true);
        _holder = holder;
    }
    engine::SceneObject* built = _registry.Instantiate(_scene, name, &holder->GetTransform());
    ViewTemplate handle = built ? built->GetHandle() : ViewTemplate{};
    _built[std::string(name)] = handle;
    return handle;
}

}  // namespace Ombrel::Controllers
