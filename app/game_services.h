// game_services.h -- the first scene's game services: the save's folder and cloud (answers
// pumped every frame, the player id from the services root) and the audio manager's sounds.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "model/gameplay/audio_event.h"
#include "save/cloud/completion_queue.h"
#include "save/cloud/sqlite_cloud_save_service.h"

namespace Ombrel::App {

class GameServicesHost final : public engine::Component {
public:
    struct Options {
        // Empty: the application's data folder.
        std::filesystem::path dataFolder;
        std::vector<Model::Gameplay::Asset<Model::Gameplay::AudioEvent>> audioEvents;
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
};

}  // namespace Ombrel::App
