/*
 * Reads the animation files of a folder once and binds them to views on demand. The constructor
 * parses and checks each file without a view and keeps the documents that pass, keyed by file name
 * without extension. Attach finds the document by the root object's name and reads it again, now
 * against the real elements. A file that fails at either stage is logged and costs its own view
 * the motion.
 */
#include "presentation/ui_animations/view_animation_library.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "framework/app/view_animations.h"
#include "presentation/ui_animations/ui_animations_json.h"

namespace Ombrel::Util::UIAnimations {

ViewAnimationLibrary::ViewAnimationLibrary(const std::filesystem::path& folder) {
    // With an error_code, is_directory reports a missing folder without throwing, and the library
    // stays empty.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    for (const std::filesystem::path& file : files) {
        // Named as the designer knows it, below the assets.
        const std::string name = std::string(kFolderName) + "/" + file.filename().string();
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            engine::Log::Error(name + ": cannot open the file; its view opens without motion");
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            auto document = std::make_shared<const engine::json::JsonDocument>(
                engine::json::JsonDocument::Parse(text.str(), name));
            // Checked before it is stored, so a refused document never enters _files.
            CheckUIAnimations(document->Root());
            _files[file.stem().string()] = std::move(document);
        } catch (const engine::json::JsonError& e) {
            engine::Log::Error(std::string(e.what()) + "; its view opens without motion");
        }
    }
}

bool ViewAnimationLibrary::Attach(engine::SceneObject& root) const {
    auto found = _files.find(root.Name());
    if (found == _files.end() || root.GetComponent<UI::ViewAnimations>())
        return false;
    try {
        AttachUIAnimations(found->second->Root(), root);
        return true;
    } catch (const engine::json::JsonError& e) {
        engine::Log::Error(std::string(e.what()) + "; the view opens without motion");
        return false;
    }
}

}  // namespace Ombrel::Util::UIAnimations
