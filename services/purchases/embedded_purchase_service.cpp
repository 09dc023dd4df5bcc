// embedded_purchase_service.cpp -- catalogue, sheet, payment, ledger and deliveries.
#include "services/purchases/embedded_purchase_service.h"

#include <algorithm>
#include <chrono>

#include <openssl/rand.h>

#include "engine/core/log.h"
#include "engine/json/json_writer.h"
#include "engine/localisation/localisation.h"
#include "services/purchases/payment_sheet.h"

namespace Corvane::Runtime::Purchases {

namespace {

// 16 random bytes give 32 hex digits, so a transaction id is "txn-" plus 32, or 36 characters.
constexpr std::size_t kTransactionIdBytes = 16;

std::string RandomHex(const char* prefix) {
    unsigned char bytes[kTransactionIdBytes];
    // A failed generator gives an entirely empty string, without the prefix, so Pay can recognise
    // a missing transaction id with empty().
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id = prefix;
    for (unsigned char b : bytes) {
        id.push_back(kDigits[b >> 4]);
        id.push_back(kDigits[b & 0x0f]);
    }
    return id;
}

std::string NewTransactionId() {
    return RandomHex("txn-");
}

// A key file named in the settings wins; otherwise the key lies in the data folder under its
// standard name.
std::filesystem::path StoreKeyFile(const EmbeddedPurchaseSettings& settings) {
    return settings.storeKeyFile.empty() ? settings.dataFolder / StoreSigningKey::kFileName
                                         : settings.storeKeyFile;
}

}  // namespace

// The key and the ledger are built from `_settings`, not from the parameter, which has been moved
// from by then. `_settings` must therefore be initialised before them.
EmbeddedPurchaseService::EmbeddedPurchaseService(EmbeddedPurchaseSettings settings,
                                                 std::shared_ptr<const ReceiptSigner> signer)
    : _settings(std::move(settings)),
      _signer(std::move(signer)),
      _storeKey(StoreKeyFile(_settings), _settings.durableWrites),
      _ledger(_settings.dataFolder / PurchaseLedger::kFileName, _settings.durableWrites) {}

EmbeddedPurchaseService::~EmbeddedPurchaseService() {
    *_alive = false;
}

// `due` is a point on the service's own clock, which only Update advances: with `_now` at 10.0, a
// delay of 0.5 is due at 10.5. A negative delay counts as 0, and even then nothing runs before the
// next Update.
void EmbeddedPurchaseService::Post(double delay, std::function<void()> deliver) {
    _pending.push_back({_now + std::max(0.0, delay), std::move(deliver)});
}

void EmbeddedPurchaseService::Update(double realDeltaSeconds) {
    _now += realDeltaSeconds;
    // Due answers in the order they were posted; answers posted meanwhile wait a frame.
    std::vector<Pending> due;
    // Due answers are moved out before any of them runs, because an answer may call Post and grow
    // `_pending`, which would invalidate the iterators of this loop.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= _now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due)
        p.deliver();
}

void EmbeddedPurchaseService::Initialize(std::weak_ptr<IStoreListener> listener,
                                         const ConfigurationBuilder& configuration) {
    _listener = std::move(listener);
    // A repeated call after success only hands the existing product list to the new listener and
    // offers it the pending transactions; the new configuration is not read.
    if (_initialized) {
        Post(0.0, [this] {
            if (auto l = Listener())
                l->OnInitialized(*this);
            DeliverPending();
        });
        return;
    }
    // Stored before the test below, so a second call during initialisation also replaces the
    // product list that Start will read.
    _configuration = configuration;
    if (_initializing)
        return;  // the answer goes to the newest listener
    _initializing = true;
    Post(_settings.responseSeconds, [this] { Start(); });
}

// Clearing `_initializing` while `_initialized` stays false lets the game call Initialize again
// after a failure.
void EmbeddedPurchaseService::FailInitialization(InitializationFailureReason reason,
                                                 std::string message) {
    _initializing = false;
    if (auto l = Listener())
        l->OnInitializeFailed(reason, message);
}

// Runs from Update once the response delay has passed. Each failure before the end leaves through
// FailInitialization; only a signer with a key, a catalogue that loads and at least one matching
// product lead to OnInitialized.
void EmbeddedPurchaseService::Start() {
    if (_settings.failures.initialization) {
        FailInitialization(InitializationFailureReason::PurchasingUnavailable,
                           "the store is unavailable (injected failure)");
        return;
    }
    if (!_signer || !_signer->HasKey()) {
        FailInitialization(InitializationFailureReason::PurchasingUnavailable,
                           _signer ? _signer->Problem() : "no receipt signer");
        return;
    }
    PurchaseCatalogue catalogue;
    try {
        catalogue = PurchaseCatalogue::Load(_settings.catalogueFile);
    } catch (const std::exception& e) {
        FailInitialization(InitializationFailureReason::NoProductsAvailable, e.what());
        return;
    }
    // A ledger that cannot be loaded is logged but does not stop the store from opening.
    if (auto problem = _ledger.Load())
        engine::Log::Error("EmbeddedPurchaseService: " + *problem);

    std::string locale = _settings.locale;
    // An empty setting follows the game's current language. It is read once here, so the price and
    // title texts keep that language for as long as this product list lasts.
    if (locale.empty())
        locale = engine::Localisation::Shared().CurrentLanguage();
    _products.clear();
    // The list follows the order of the request. The product type comes from the request, while
    // the prices and titles come from the catalogue.
    for (const auto& wanted : _configuration.products) {
        const auto found =
            std::find_if(catalogue.products.begin(), catalogue.products.end(),
                         [&](const CatalogueProduct& p) { return p.id == wanted.id; });
        if (found == catalogue.products.end())
            continue;  // not sold here: the game learns it from the product list
        Product product;
        product.definition = {found->id, found->id, wanted.type};
        product.metadata.localizedPriceString = PurchaseCatalogue::ForLocale(found->prices, locale);
        product.metadata.localizedTitle =
            found->titles.empty() ? found->id : PurchaseCatalogue::ForLocale(found->titles, locale);
        product.availableToPurchase = true;
        _products.push_back(std::move(product));
    }
    if (_products.empty()) {
        FailInitialization(InitializationFailureReason::NoProductsAvailable,
                           "none of the requested products is in the catalogue");
        return;
    }
    // Both flags change before the listener is told, so it may call InitiatePurchase from inside
    // OnInitialized.
    _initializing = false;
    _initialized = true;
    if (auto l = Listener())
        l->OnInitialized(*this);
    // Comes after OnInitialized, so the listener knows the store is open before old transactions
    // reach ProcessPurchase.
    DeliverPending();
}

// The pointer goes into `_products` and stays valid until Start rebuilds that list. Null means the
// product was not requested or is not in the catalogue.
const Product* EmbeddedPurchaseService::WithId(std::string_view id) const {
    for (const Product& p : _products)
        if (p.definition.id == id)
            return &p;
    return nullptr;
}

// Each refusal is posted rather than reported here, so the caller does not get OnPurchaseFailed
// while still inside its own call.
void EmbeddedPurchaseService::InitiatePurchase(const Product& asked) {
    // Copied because the answers run in a later Update, when the caller's product may be gone.
    const Product product = asked;
    if (!_initialized) {
        Post(0.0, [this, product] {
            Fail(product, PurchaseFailureReason::PurchasingUnavailable,
                 "the store is not initialised");
        });
        return;
    }
    // Held from the showing of the sheet until Pay begins or the cancellation is delivered, so
    // only one purchase can be under way.
    if (_inProgress) {
        Post(0.0, [this, product] {
            Fail(product, PurchaseFailureReason::ExistingPurchasePending,
                 "another purchase is waiting for the player");
        });
        return;
    }
    // The store's own entry decides, not the copy passed in, whose availability flag may be out of
    // date.
    const Product* known = WithId(product.definition.id);
    if (known == nullptr || !known->availableToPurchase) {
        Post(0.0, [this, product] {
            Fail(product, PurchaseFailureReason::ProductUnavailable, "the product is not sold");
        });
        return;
    }
    if (!_sheet) {
        Post(0.0, [this, product] {
            Fail(product, PurchaseFailureReason::PurchasingUnavailable,
                 "there is no payment sheet to confirm the purchase");
        });
        return;
    }
    // Set before Show, since a sheet could answer at once.
    _inProgress = true;
    // The first payment's record needs the store's key: made while the player reads the sheet.
    if (_settings.signRecords)
        _storeKey.Prepare();
    // The sheet may call back after this service is gone. The weak pointer has expired by then, so
    // the callback returns before it touches `this`.
    std::weak_ptr<bool> alive = _alive;
    _sheet->Show(*known, [this, alive, product](bool buy) {
        if (alive.expired())
            return;
        if (!buy) {
            Post(0.0, [this, product] {
                _inProgress = false;
                Fail(product, PurchaseFailureReason::UserCancelled,
                     "The player cancelled the payment.");
            });
            return;
        }
        // The flag stays set during this delay, so a second purchase is refused until the payment
        // is answered.
        Post(_settings.responseSeconds, [this, product] { Pay(product); });
    });
}

void EmbeddedPurchaseService::Fail(const Product& product, PurchaseFailureReason reason,
                                   std::string message) {
    if (auto l = Listener())
        l->OnPurchaseFailed(product, {product.definition.id, reason, std::move(message)});
}

void EmbeddedPurchaseService::Pay(const Product& product) {
    // Cleared first, so the listener may start another purchase from within either callback below.
    _inProgress = false;
    PurchaseFailures& f = _settings.failures;
    // `declineNext` counts down one for each declined payment: set to 2, the next two fail and the
    // third goes through, unless `declinePayments` is also on.
    if (f.declinePayments || f.declineNext > 0) {
        if (f.declineNext > 0)
            --f.declineNext;
        Fail(product, PurchaseFailureReason::PaymentDeclined, "The payment was declined.");
        return;
    }
    LedgerEntry entry;
    entry.transactionId = NewTransactionId();
    entry.productId = product.definition.id;
    // The receipt covers the transaction id and the product id, so both must be filled in before
    // this call.
    entry.receipt = _signer->Sign(entry.transactionId, entry.productId);
    // A missing signed record does not stop the sale: the entry keeps an empty `purchaseData`, and
    // Deliver tries again to sign it.
    if (_settings.signRecords && !Record(entry))
        engine::Log::Error("EmbeddedPurchaseService: " + _storeKey.Problem() +
                           "; the purchase carries no signed record");
    // Checked before the ledger is touched, so a payment without an id or a receipt leaves no
    // entry behind.
    if (entry.transactionId.empty() || entry.receipt.empty()) {
        Fail(product, PurchaseFailureReason::Unknown, "the payment could not be recorded");
        return;
    }
    // The payment counts only once it is on the disk: a store that cannot keep it takes none.
    _ledger.Add(entry);
    // On failure the entry just added exists only in memory. Loading the ledger again drops it, so
    // a payment reported as failed is not delivered later.
    if (auto error = _ledger.Write()) {
        engine::Log::Error("EmbeddedPurchaseService: " + *error);
        (void)_ledger.Load();  // back to what the disk holds
        Fail(product, PurchaseFailureReason::Unknown, "the payment could not be recorded");
        return;
    }
    // The entry is on the disk as pending by now, so if the game stops before confirming it, the
    // next start delivers it again.
    Deliver(entry);
}

// Used for new payments and for those left from earlier runs. An early return leaves the entry
// pending; only ConfirmPendingPurchase marks it delivered.
void EmbeddedPurchaseService::Deliver(const LedgerEntry& entry) {
    const Product* product = WithId(entry.productId);
    if (product == nullptr) {
        engine::Log::Error("EmbeddedPurchaseService: transaction " + entry.transactionId +
                           " is for an unknown product and stays pending");
        return;
    }
    auto listener = Listener();
    if (!listener)
        return;  // delivered to the next listener
    // Worked on as a copy, so that the event does not depend on the ledger's own entry, which may
    // change during the listener's call.
    LedgerEntry copy = entry;
    if (_settings.signRecords && copy.purchaseData.empty()) {
        // Taken unsigned (offline, or by an older store): signed now, once, and kept.
        LedgerEntry* kept = _ledger.FindMutable(copy.transactionId);
        // If signing fails again, the event still goes out with empty purchase data and signature,
        // and a later delivery makes another attempt.
        if (kept != nullptr && Record(*kept)) {
            WriteLedger();
            copy = *kept;
        }
    }
    PurchaseEvent event{*product, copy.transactionId, copy.receipt, copy.purchaseData,
                        copy.signature};
    // Any result other than Complete leaves the entry pending until the game calls
    // ConfirmPendingPurchase itself; otherwise it is offered again at the next initialisation.
    if (listener->ProcessPurchase(event) == ProcessPurchaseResult::Complete)
        ConfirmPendingPurchase(event.transactionId);
}

// Fills `purchaseData` and `signature` together or not at all: a false return leaves the entry as
// it was, which lets callers treat empty `purchaseData` as unsigned.
bool EmbeddedPurchaseService::Record(LedgerEntry& entry) const {
    if (!_storeKey.HasKey())
        return false;
    using Clock = std::chrono::system_clock;
    engine::json::JsonWriter record(engine::json::JsonWriter::KeyOrder::AsWritten);
    record.SetString("orderId", "BB." + entry.transactionId);
    record.SetString("packageName", _settings.packageName);
    record.SetString("productId", entry.productId);
    // Whole milliseconds since the system clock's epoch, taken when the record is built: 1.5
    // seconds after the epoch would be written as 1500.
    record.SetInt("purchaseTime", std::chrono::duration_cast<std::chrono::milliseconds>(
                                      Clock::now().time_since_epoch())
                                      .count());
    record.SetInt("purchaseState", 0);
    record.SetString("purchaseToken", RandomHex("bbtoken-"));
    const std::string data = record.Dump();
    // The signature covers this exact text, so the same string must be stored and passed on.
    // Writing the JSON again with other spacing or key order would no longer match it.
    std::string signature = _storeKey.Sign(data);
    if (signature.empty())
        return false;
    entry.purchaseData = data;
    entry.signature = std::move(signature);
    return true;
}

void EmbeddedPurchaseService::DeliverPending() {
    // Copied out first, because Deliver can sign or confirm entries and so change the ledger while
    // this list is being walked.
    std::vector<LedgerEntry> pending;
    for (const LedgerEntry& e : _ledger.Entries())
        if (e.state == LedgerState::Pending)
            pending.push_back(e);
    for (const LedgerEntry& e : pending)
        Deliver(e);
}

void EmbeddedPurchaseService::ConfirmPendingPurchase(const std::string& transactionId) {
    const LedgerEntry* entry = _ledger.Find(transactionId);
    // An unknown id or a second confirmation does nothing, so the game may confirm the same
    // transaction twice without another write.
    if (entry == nullptr || entry->state == LedgerState::Delivered)
        return;
    _ledger.MarkDelivered(transactionId);
    // Until this write succeeds the disk still says pending, while the entry in memory is already
    // delivered and is not offered again in this run.
    WriteLedger();
}

void EmbeddedPurchaseService::WriteLedger() {
    // Not fatal: the transaction comes again at the next start and the game acknowledges it.
    if (auto error = _ledger.Write())
        engine::Log::Error("EmbeddedPurchaseService: " + *error);
}

}  // namespace Corvane::Runtime::Purchases
