// game_services.h -- the first scene's game services: the save's folder and cloud (answers
// pumped every frame, the player id from the services root), the audio manager's sounds (the
// screens' and the match's), the hand that plays the shooter, and the screens' texts in the
// player's language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/ui_localisation/localisation_text_localizer.h"
#include "model/gameplay/audio_event.h"
#include "save/cloud/completion_queue.h"
#include "save/cloud/sqlite_cloud_save_service.h"

namespace Ombrel::Model::SaveFile {
class PersistentData;
}

namespace Ombrel::App {

class GameServicesHost final : public engine::Component {
public:
    struct Options {
        // Empty: the application's data folder.
        std::filesystem::path dataFolder;
        std::vector<Model::Gameplay::Asset<Model::Gameplay::AudioEvent>> audioEvents;
        // The pointer input the shooter takes while play is live.
        const engine::Input* input = nullptr;
        // Set: the automatic aim plays instead (demo runs), shooting this long after aiming starts.
        std::optional<float> autoplayDelay;
        std::uint32_t autoplaySeed = 1;
        // Where the localisation files are (empty: none loaded).
        std::filesystem::path localisationFolder;
        // The save's cloud; null: the embedded one in the data folder.
        std::shared_ptr<Model::SaveFile::ICloudSaveService> cloud;
        // The save in play, written again after a failed write; null before one is loaded.
        std::function<Model::SaveFile::PersistentData*()> currentSave;
    };
    explicit GameServicesHost(Options options) : _options(std::move(options)) {}
    GameServicesHost(const GameServicesHost&) = delete;

    void Awake() override;
    void Update() override { _cloudAnswers.Pump(); }
    void OnDestroy() override;

private:
    Options _options;
    Model::SaveFile::CompletionQueue _cloudAnswers;
    std::shared_ptr<Model::SaveFile::SqliteCloudSaveService> _cloud;
    std::unique_ptr<engine::LocalisationTextLocalizer> _localizer;
};

}  // namespace Ombrel::App
