// character_progress.h -- what the player has of one character.
#pragma once

namespace Ombrel::Model::SaveFile {

class CharacterProgress {
public:
    bool Unlocked = false;
    bool HasBeenUsed = false;

    // Runs after a reader made this record; nothing to repair so far.
    void Migrate() {}

    friend bool operator==(const CharacterProgress&, const CharacterProgress&) = default;
};

}  // namespace Ombrel::Model::SaveFile
