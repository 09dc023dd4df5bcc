// view_animation_library.h -- the designer's animations of the views, one JSON file per view
// ("<folder>/<view>.json", the view named as its root object is), read and checked once; a
// loaded view gets its own copy bound to its elements.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/json_reader.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::Util::UIAnimations {

class ViewAnimationLibrary {
public:
    // The folder under the assets.
    static constexpr std::string_view kFolderName = "ui_animations";

    // Reads every "*.json" of `folder` (none when it is missing). A file that does not read
    // or check is reported as an error naming the file and the field, and left out: its view
    // opens without motion.
    explicit ViewAnimationLibrary(const std::filesystem::path& folder);

    bool Has(std::string_view view) const { return _files.find(view) != _files.end(); }
    // Gives `root` the animations of the view it is named after, unless it already carries
    // animations of its own. False when it got none; a file whose targets are not in the view
    // is reported, and the view opens without motion.
    bool Attach(engine::SceneObject& root) const;

private:
    std::map<std::string, std::shared_ptr<const engine::json::JsonDocument>, std::less<>> _files;
};

}  // namespace Ombrel::Util::UIAnimations
