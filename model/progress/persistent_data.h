// persistent_data.h -- the root of the save: progress, preferences and statistics.
//
// The record lives here with the other records; Save, Load and the local file are the
// persistence module's (save/persistence/persistence.h, target save_persistence).
#pragma once

#include <memory>
#include <string_view>

#include "model/progress/date_time.h"
#include "model/progress/game_prefs.h"
#include "model/progress/game_progress.h"
#include "model/progress/kept_members.h"
#include "model/progress/stats.h"

namespace Ombrel::Model::SaveFile {

class LoadTask;

class PersistentData {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Model.SaveFile.PersistentData";

    DateTime lastSavedTime = DateTime::UtcNow();  // UTC time of the latest Save
    GameProgress gameProgress;
    GamePrefs preferences;
    Stats stats;
    KeptMembers kept;  // members of a newer game, written back as read (never in the cloud copy)

    // When set, Save writes the local copy only.
    void SetLocalModeOnly(bool value) { _localModeOnly = value; }
    bool IsLocalModeOnly() const { return _localModeOnly; }

    // Writes the local file now and starts the cloud write; does not wait for the cloud.
    // Returns whether the local file now holds this state (a purchase is confirmed only then).
    static bool Save(PersistentData& save);
    // Loads both copies; the task completes (on a later frame) with the one to use.
    static std::shared_ptr<LoadTask> Load(bool LocalModeOnly);

private:
    bool _localModeOnly = false;  // never saved
};

}  // namespace Ombrel::Model::SaveFile
