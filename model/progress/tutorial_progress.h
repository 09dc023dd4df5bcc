// tutorial_progress.h -- one flag per tutorial, true once it was shown or completed.
#pragma once

namespace Ombrel::Model::SaveFile {

struct TutorialProgress {
    bool BasicGameplay = false;
    bool LoseCondition = false;
    bool FasterBalls = false;
    bool SpendMoney = false;
    // Stored records may lack the flags below (they read as false).
    bool UpgradeWeapon = false;
    bool PlayAgain = false;
    bool UpgradeWall = false;
    bool UseRocketBackup = false;
    bool UseBomberBackup = false;
    bool Shield = false;

    friend bool operator==(const TutorialProgress&, const TutorialProgress&) = default;
};

}  // namespace Ombrel::Model::SaveFile
