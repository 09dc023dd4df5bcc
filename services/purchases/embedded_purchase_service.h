// embedded_purchase_service.h -- the in-app purchase service built into the game, the default
// on a desktop. It behaves as a platform store does: products from its catalogue, priced in
// the player's locale; an initialisation that answers later and can fail; a payment sheet the
// player confirms or cancels; payments that can be declined; and a ledger in the data folder
// that delivers every payment taken until the game confirms it, across crashes and restarts.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/purchases/purchase_catalogue.h"
#include "services/purchases/purchase_ledger.h"
#include "services/purchases/purchase_service.h"
#include "services/purchases/receipt_signer.h"
#include "services/purchases/store_signing_key.h"

namespace Corvane::Runtime::Purchases {

class IPaymentSheet;

// Failures a test or a player trying the store can ask for (services settings).
struct PurchaseFailures {
    bool initialization = false;   // initialisation fails (PurchasingUnavailable)
    bool declinePayments = false;  // every confirmed payment is declined
    int declineNext = 0;           // that many next confirmed payments are declined
};

struct EmbeddedPurchaseSettings {
    // The application the store's purchase records name.
    static constexpr const char* kPackageName = "com.ombrel.bouncebastion";

    // Where the ledger and the receipt key live; empty: the services' data folder.
    std::filesystem::path dataFolder;
    // Sign each payment's record for a server to check (the online backend); off, no store key
    // is made and payments carry only the on-device receipt.
    bool signRecords = false;
    // The store's signing key for purchase records; empty: StoreSigningKey::kFileName in the
    // data folder. Its public half ("<file>.pub") is what a server is given to trust the store.
    std::filesystem::path storeKeyFile;
    std::string packageName = kPackageName;
    // The product catalogue; empty or unreadable: initialisation fails.
    std::filesystem::path catalogueFile;
    // The prices' locale ("pt-BR"); empty: the game's language when initialising.
    std::string locale;
    // Seconds of real time before an answer, like a real store.
    double responseSeconds = 0.3;
    // Sync the ledger to the disk on every change; tests that only kill processes turn it off.
    bool durableWrites = true;
    PurchaseFailures failures;
};

class EmbeddedPurchaseService final : public IPurchaseService, public IStoreController {
public:
    EmbeddedPurchaseService(EmbeddedPurchaseSettings settings,
                            std::shared_ptr<const ReceiptSigner> signer);
    ~EmbeddedPurchaseService() override;
    EmbeddedPurchaseService(const EmbeddedPurchaseService&) = delete;
    EmbeddedPurchaseService& operator=(const EmbeddedPurchaseService&) = delete;

    // IPurchaseService
    void Initialize(std::weak_ptr<IStoreListener> listener,
                    const ConfigurationBuilder& configuration) override;
    IStoreController* Controller() override { return _initialized ? this : nullptr; }
    void Update(double realDeltaSeconds) override;

    // IStoreController
    const std::vector<Product>& AllProducts() const override { return _products; }
    const Product* WithId(std::string_view id) const override;
    void InitiatePurchase(const Product& product) override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;

    // Without a sheet every purchase fails: nobody could confirm it.
    void SetPaymentSheet(std::shared_ptr<IPaymentSheet> sheet) { _sheet = std::move(sheet); }
    PurchaseFailures& Failures() { return _settings.failures; }
    const PurchaseLedger& Ledger() const { return _ledger; }
    bool IsInitialized() const { return _initialized; }
    bool PurchaseInProgress() const { return _inProgress; }

private:
    void Post(double delay, std::function<void()> deliver);
    void Start();
    void FailInitialization(InitializationFailureReason reason, std::string message);
    void Pay(const Product& product);
    void Fail(const Product& product, PurchaseFailureReason reason, std::string message);
    void Deliver(const LedgerEntry& entry);
    // Writes the store's signed record of the payment into `entry`; false without a key.
    bool Record(LedgerEntry& entry) const;
    void DeliverPending();
    void WriteLedger();
    std::shared_ptr<IStoreListener> Listener() const { return _listener.lock(); }

    struct Pending {
        double due = 0.0;
        std::function<void()> deliver;
    };

    EmbeddedPurchaseSettings _settings;
    std::shared_ptr<const ReceiptSigner> _signer;
    StoreSigningKey _storeKey;
    PurchaseLedger _ledger;
    ConfigurationBuilder _configuration;
    std::weak_ptr<IStoreListener> _listener;
    std::shared_ptr<IPaymentSheet> _sheet;
    std::vector<Product> _products;
    std::vector<Pending> _pending;
    double _now = 0.0;
    bool _initializing = false;
    bool _initialized = false;
    bool _inProgress = false;
    // Cleared when the service goes, so a sheet answering later does nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Corvane::Runtime::Purchases
