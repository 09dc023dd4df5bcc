// upgrade_tutorial_behaviour.h -- guides the first weapon upgrade and the next stage, and
// later the first wall upgrade, once the coins reach the price.
#pragma once

#include <cstddef>
#include <string_view>

#include "screens/tutorials/tutorial_behaviour.h"

namespace Ombrel::Controllers::MainMachine {

class UpgradeTutorialBehaviour final : public TutorialBehaviour {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.UpgradeTutorialBehaviour";
    static constexpr float kLeadInSeconds = 2.0f;

    enum class Guide { None, Weapon, Wall };
    // What a visit with this progress would guide; None leaves the screen as it is.
    static Guide WhatToGuide(const Model::GameConfig& config,
                             Model::SaveFile::GameProgress& progress);

    void Enter() override;
    void Exit() override;

private:
    void GuideWeapon();
    void GuidePlayAgain();
    void GuideWall();
    void SetInteractable(bool on);
    void Unsubscribe();

    engine::Handle<UI::TutorialView> _view;
    std::size_t _subscription = 0;
    int _subscribedTo = 0;  // 1 weapon, 2 play, 3 wall
};

}  // namespace Ombrel::Controllers::MainMachine
