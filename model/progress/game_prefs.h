// game_prefs.h -- the sound settings; the screens toggle each volume between 0 and 1.
#pragma once

namespace Ombrel::Model::SaveFile {

class GamePrefs {
public:
    float SFXVolume = 1.0f;
    float MusicVolume = 1.0f;

    friend bool operator==(const GamePrefs&, const GamePrefs&) = default;
};

}  // namespace Ombrel::Model::SaveFile
