/*
 * Connects the play view to the player's input and to the saved coin and orb counts.
 * PlayerControlsBehaviour hands each frame to the scene's PlayerHand while its block counter is
 * zero, and EnableInputMsg moves that counter. MoneyButtonBehaviour binds the display's texts to
 * saved progress and overwrites the coin text as the stage earns coins.
 */
#include "screens/playing/player_controls_behaviour.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gameplay/shooting/player.h"
#include "model/main_machine/messages.h"
#include "presentation/hud/text_updater.h"
#include "screens/common/scene_of.h"

namespace Ombrel::Controllers::MainMachine {

void PlayerControlsBehaviour::Enter() {
    _disableCounter = 0;
    _playView = Get<UI::PlayView>();
    // One hand per scene, made with the services: found once here, not every frame.
    engine::Scene* scene = SceneOf(*stm);
    _hand = scene ? engine::Handle<PlayerHand>(scene->FindObjectOfType<PlayerHand>())
                  : engine::Handle<PlayerHand>();
    AddMessageHandler<EnableInputMsg>([this](const EnableInputMsg& m) { EnableInput(m.Enable); });
}

void PlayerControlsBehaviour::EnableInput(bool enable) {
    if (!enable) {
        // Blocks nest: two disables and one enable leave the counter at 1, so play stays blocked
        // until the second enable. The current aim is dropped because Update stops feeding the
        // player from here on.
        ++_disableCounter;
        if (auto* gc = _playView ? _playView->GameController.Get() : nullptr)
            if (auto* player = gc->player.Get())
                player->CancelAim();
    } else {
        // Stopping at zero matters: a surplus enable would otherwise give -1, which Update's test
        // treats as blocked.
        _disableCounter = std::max(0, _disableCounter - 1);
    }
}

void PlayerControlsBehaviour::Update() {
    if (_disableCounter != 0)
        return;
    auto* gc = _playView ? _playView->GameController.Get() : nullptr;
    PlayerHand* hand = _hand.Get();
    if (gc && hand && hand->IsActiveAndEnabled())
        hand->Play(*gc);
}

void PlayerControlsBehaviour::Exit() {
    // The aim is cancelled while the view handle still leads to the player; the handles are
    // dropped afterwards.
    if (auto* gc = _playView ? _playView->GameController.Get() : nullptr)
        if (auto* player = gc->player.Get())
            player->CancelAim();
    _playView.Reset();
    _hand.Reset();
}

void MoneyButtonBehaviour::Enter() {
    AddMessageHandler<CoinsEarnedMsg>(
        [this](const CoinsEarnedMsg& m) { PlayerEarnedCoins(m.CoinsEarnedInStage); });
    _view = Get<UI::PlayView>();
    _data = Get<Model::SaveFile::PersistentData>();
    auto* hud = _view ? _view->GameplayView.Get() : nullptr;
    // The coin message handler above is already registered at this point, so PlayerEarnedCoins
    // repeats this check itself.
    if (!hud || !_data)
        return;
    auto& progress = _data->gameProgress;
    if (auto* text = hud->orbsText.Get())
        Manage(std::make_shared<TextUpdater<int>>(progress.Orbs, *text));
    if (auto* text = hud->moneyText.Get())
        Manage(std::make_shared<TextUpdater<int>>(progress.Coins, *text));
    if (auto* button = hud->getMoneyButton.Get())
        AddListener(button->onClick, [this] { CoinButtonClicked(); });
}

void MoneyButtonBehaviour::PlayerEarnedCoins(int coinsEarnedInStage) {
    auto* hud = _view ? _view->GameplayView.Get() : nullptr;
    if (!hud || !_data)
        return;
    // Only the text changes, not the saved count: 100 saved coins and 15 from the stage show as
    // 115.
    if (auto* text = hud->moneyText.Get())
        text->SetText(std::to_string(_data->gameProgress.Coins.Value() + coinsEarnedInStage));
}

void MoneyButtonBehaviour::CoinButtonClicked() {
    ChangeState(MainMachineState::PLAYING_PURCHASE_COINS);
}

}  // namespace Ombrel::Controllers::MainMachine
