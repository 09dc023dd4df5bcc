// view_creation_data.h -- what every screen needs to show its view: the reference
// resolution for the view's canvas and the view templates by view type (preloaded,
// or loaded the first time one is asked for).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "framework/util/type_name.h"
#include "services/log/log.h"

namespace Ombrel::Controllers {

// A view template: the (inactive) object a view is cloned from; null when its
// resource was missing.
using ViewTemplate = engine::Handle<engine::SceneObject>;

class ViewCreationData {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.ViewCreationData";
    static constexpr engine::Vector2 DEFAULT_REFERENCE_RESOLUTION{1440.0f, 2960.0f};

    // Finds a template among the application's resources by name; null when missing.
    using TemplateSource = std::function<ViewTemplate(std::string_view resourceName)>;

    // Loads the splash view's template at once: it is shown before anything else loads.
    // The world camera is the entry's to keep; views draw through the UI camera.
    explicit ViewCreationData(TemplateSource source, engine::Handle<engine::Camera> camera = {},
                              engine::Handle<engine::Camera> worldCamera = {});

    // The camera every loaded view's canvas draws through.
    engine::Handle<engine::Camera> Camera;
    engine::Vector2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    // Behind the playfield and the menus; the menus blur it, the upgrade screen changes it.
    engine::Handle<engine::SpriteRenderer> GameBackground;

    // Preloads every other screen's template; the loading screen calls it once the save
    // is loaded.
    void Load();

    // Preloads the template of view T from `resourceName` (T's short name when empty).
    // A missing resource is stored as an empty template, so later loads of T find it.
    template <typename T>
    void LoadView(std::string_view resourceName = {}) {
        LoadViewNamed(Util::ShortNameOf<T>(), resourceName);
    }
    // The template of view T: the stored one (possibly empty), else loaded by its
    // derived resource name and stored; null with an error when that is missing too.
    template <typename T>
    ViewTemplate GetViewTemplate() {
        return GetViewTemplateNamed(Util::ShortNameOf<T>());
    }
    template <typename T>
    bool HasViewTemplate() const {
        return _viewTemplates.contains(Util::ShortNameOf<T>());
    }

    // The same by view type name, for views whose types live in later modules.
    void LoadViewNamed(const std::string& typeName, std::string_view resourceName);
    ViewTemplate GetViewTemplateNamed(const std::string& typeName);

private:
    ViewTemplate Find(const std::string& name) const;

    TemplateSource _source;
    // Keyed by the view type's short name.
    std::unordered_map<std::string, ViewTemplate> _viewTemplates;
    // The services log: warnings are development chatter, errors reach the engine log.
    Corvane::Runtime::Log _log;
};

}  // namespace Ombrel::Controllers
