// view_template_library.h -- view templates authored as named builders: each is built
// once, on first use, under an inactive holder (so nothing in it ever runs), and every
// loaded view is a copy of it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "framework/app/view_creation_data.h"

namespace Ombrel::Controllers {

class ViewTemplateLibrary {
public:
    // Both outlive the library.
    ViewTemplateLibrary(engine::Scene& scene, const engine::TemplateRegistry& registry);

    // The template of that resource name; null when no builder has the name.
    ViewTemplate Find(std::string_view name);
    // For AppEntryPointSetup::viewTemplates; valid while the library lives.
    ViewCreationData::TemplateSource Source() {
        return [this](std::string_view name) { return Find(name); };
    }

private:
    engine::Scene& _scene;
    const engine::TemplateRegistry& _registry;
    engine::Handle<engine::SceneObject> _holder;
    std::map<std::string, ViewTemplate, std::less<>> _built;
};

}  // namespace Ombrel::Controllers
