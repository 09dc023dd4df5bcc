// purchase_ledger.h -- the embedded store's record of every payment it took: pending until
// the game confirms the grant, then delivered. Kept in the data folder and replaced atomically
// on every change, so a payment taken is never forgotten, whenever the process stops.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Runtime::Purchases {

enum class LedgerState { Pending, Delivered };

struct LedgerEntry {
    std::string transactionId;
    std::string productId;
    LedgerState state = LedgerState::Pending;
    std::string receipt;
    // The store's record of the payment and its signature (older ledgers have neither).
    std::string purchaseData;
    std::string signature;
};

class PurchaseLedger {
public:
    static constexpr const char* kFileName = "purchases_ledger.json";

    explicit PurchaseLedger(std::filesystem::path file, bool durableWrites = true)
        : _file(std::move(file)), _durable(durableWrites) {}

    // Reads the file; none is an empty ledger. A file that cannot be read is set aside
    // ("<name>.corrupt") and reported, and the ledger starts empty.
    std::optional<std::string> Load();
    // Replaces the file; returns the error, or nothing.
    std::optional<std::string> Write() const;

    const std::vector<LedgerEntry>& Entries() const { return _entries; }
    const LedgerEntry* Find(const std::string& transactionId) const;
    LedgerEntry* FindMutable(const std::string& transactionId);
    void Add(LedgerEntry entry) { _entries.push_back(std::move(entry)); }
    // False when the transaction is unknown.
    bool MarkDelivered(const std::string& transactionId);
    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    bool _durable;
    std::vector<LedgerEntry> _entries;
};

}  // namespace Corvane::Runtime::Purchases
