// purchase_screen_behaviour.h -- the store screen of both purchase states (from the menus and
// over a paused match): fills the offers' rows, exchanges orbs for coins at once, starts
// real-money purchases behind a blocker and reports their end in a popup. Closing goes back
// where the player came from.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "framework/msm/state_behavior.h"
#include "model/config/game/game_config.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/persistent_data.h"
#include "monetisation/store/i_store.h"
#include "monetisation/store/iap_ui_elem.h"
#include "monetisation/store/purchase_view.h"

namespace Ombrel::Controllers::MainMachine {

class PurchaseScreenBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.PurchaseScreenBehaviour";
    // An exchange the player cannot afford is shown at this opacity.
    static constexpr float UNAVAILABLE_ALPHA = 0.5f;

    void Enter() override;
    void Exit() override;

    // The rows as filled, in order: the real-money offers, then the exchanges.
    struct Row {
        std::shared_ptr<const Model::Iap> offer;
        engine::Handle<UI::IAPUIElem> elem;
        bool exchange = false;
    };
    const std::vector<Row>& Rows() const { return _rows; }
    bool Filled() const { return _filled; }

private:
    void Fill();
    void AddRow(engine::Transform& container, const std::shared_ptr<const Model::Iap>& offer,
                bool exchange);
    void UpdateExchangeAvailability();
    void Exchange(const std::shared_ptr<const Model::Iap>& offer);
    void Buy(const std::shared_ptr<const Model::Iap>& offer);
    void PurchaseCompleted(const std::shared_ptr<const Model::Iap>& buying,
                           const Store::PurchaseResultData& result);
    void HidePopups();
    void Close();
    Model::SaveFile::GameProgress* Progress() const {
        return _data ? &_data->gameProgress : nullptr;
    }

    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    std::shared_ptr<Store::IStore> _store;
    std::shared_ptr<const Model::GameConfig> _config;
    engine::Handle<UI::PurchaseView> _view;
    std::vector<Row> _rows;
    bool _filled = false;
    bool _introDone = false;
    // Gone when the screen exits: a purchase answering later reports to nobody.
    std::shared_ptr<bool> _alive;
};

}  // namespace Ombrel::Controllers::MainMachine
