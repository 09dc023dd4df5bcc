// store_rig.h -- the store over the embedded purchase service without a scene: the designer
// offers, a save in a temporary folder, a payment sheet that answers as told, and a pump.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "model/config/loader/designer_data.h"
#include "model/progress/persistent_data.h"
#include "monetisation/store/play_store.h"
#include "save/persistence/persistence.h"
#include "services/purchases/embedded_purchase_service.h"
#include "services/purchases/embedded_receipt_verifier.h"
#include "services/purchases/payment_sheet.h"

namespace StoreTest {

namespace Purchases = Corvane::Runtime::Purchases;
using Ombrel::Controllers::Store::PlayStore;
using Ombrel::Controllers::Store::PurchaseResult;
using Ombrel::Controllers::Store::PurchaseResultData;
using Ombrel::Controllers::Store::PurchasesHandler;
using Ombrel::Model::SaveFile::Persistence;
using Ombrel::Model::SaveFile::PersistentData;

// Answers with the queued choices (Buy when none is queued), or holds the answer.
class ScriptedSheet final : public Purchases::IPaymentSheet {
public:
    void Show(const Purchases::Product& product, std::function<void(bool)> answer) override {
        shown.push_back(product.definition.id);
        if (hold) {
            held = std::move(answer);
            return;
        }
        bool buy = true;
        if (!choices.empty()) {
            buy = choices.front();
            choices.pop_front();
        }
        answer(buy);
    }
    std::deque<bool> choices;
    bool hold = false;
    std::function<void(bool)> held;
    std::vector<std::string> shown;
};

inline std::vector<std::shared_ptr<const Ombrel::Model::Iap>> Offers() {
    static const auto data = Ombrel::Model::LoadDesignerData(BB_DATA_DIR);
    return data.config.OrbPurchases;
}

inline std::shared_ptr<const Ombrel::Model::Iap> Offer(const std::string& code) {
    for (const auto& o : Offers())
        if (o->GoogleCode == code)
            return o;
    return nullptr;
}

// One run of the game's store: a save read from `folder`, a fresh service and store.
struct StoreRun {
    StoreRun(const std::filesystem::path& folder, Purchases::PurchaseFailures failures = {},
             std::string locale = "en", bool signRecords = false) {
        Persistence::Configure({folder, nullptr, false});
        data = std::shared_ptr<PersistentData>(Persistence::LoadLocally().data.release());
        data->SetLocalModeOnly(true);
        Purchases::EmbeddedPurchaseSettings settings;
        settings.dataFolder = folder;
        settings.catalogueFile =
            std::filesystem::path(BB_DATA_DIR) / ".." / "store" / "purchase_catalogue.json";
        settings.locale = std::move(locale);
        settings.responseSeconds = 0.0;
        settings.durableWrites = false;
        settings.failures = failures;
        settings.signRecords = signRecords;
        signer = std::make_shared<Purchases::ReceiptSigner>(folder, false);
        service = std::make_shared<Purchases::EmbeddedPurchaseService>(settings, signer);
        sheet = std::make_shared<ScriptedSheet>();
        service->SetPaymentSheet(sheet);
        verifier = std::make_shared<Purchases::EmbeddedReceiptVerifier>(signer);
    }
    void Open() { store = PlayStore::Create(PurchasesHandler(data), Offers(), service, verifier); }
    void Pump(int updates = 5) {
        for (int i = 0; i < updates; ++i)
            service->Update(0.05);
    }
    // Buys `code` and pumps; the result, if one came.
    std::optional<PurchaseResultData> Buy(const std::string& code) {
        std::optional<PurchaseResultData> result;
        store->PurchaseProduct(Offer(code), [&result](const PurchaseResultData& r) { result = r; });
        Pump();
        return result;
    }
    int Orbs() const { return data->gameProgress.Orbs.Value(); }

    std::shared_ptr<PersistentData> data;
    std::shared_ptr<Purchases::ReceiptSigner> signer;
    std::shared_ptr<Purchases::EmbeddedPurchaseService> service;
    std::shared_ptr<ScriptedSheet> sheet;
    std::shared_ptr<Purchases::EmbeddedReceiptVerifier> verifier;
    std::shared_ptr<PlayStore> store;
};

// The save as the disk holds it now.
inline std::unique_ptr<PersistentData> SavedOnDisk(const std::filesystem::path& folder) {
    Persistence::Configure({folder, nullptr, false});
    return Persistence::LoadLocally().data;
}

}  // namespace StoreTest
