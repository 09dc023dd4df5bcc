// purchase_ledger.cpp -- the ledger file: {"version": 1, "transactions": {id: {...}}}.
#include "services/purchases/purchase_ledger.h"

#include <fstream>
#include <sstream>

#include "engine/core/atomic_file.h"
#include "engine/json/json_reader.h"
#include "engine/json/json_writer.h"

namespace Corvane::Runtime::Purchases {

namespace {

// Holds the payments in a vector and moves them to and from a JSON file. Load replaces the entries
// with the file's, while FindMutable and MarkDelivered change memory only, so a change reaches the
// disk when the caller runs Write, which rewrites the whole file. Load and Write both return an
// error text, or nothing on success.
constexpr int kVersion = 1;
// Counted in bytes, for transaction ids and product ids. Entries added in memory must keep to it
// too, because Load refuses the whole file over one that does not.
constexpr std::size_t kMaxFieldLength = 256;

const char* StateName(LedgerState state) {
    return state == LedgerState::Pending ? "pending" : "delivered";
}

std::string Bounded(engine::json::JsonObject& entry, const char* key) {
    std::string value = entry.Field(key).String();
    if (value.empty() || value.size() > kMaxFieldLength)
        entry.Field(key).Fail("must hold 1 to 256 characters");
    return value;
}

}  // namespace

std::optional<std::string> PurchaseLedger::Load() {
    // Cleared first, so a missing or unreadable file leaves an empty ledger and not the entries of
    // an earlier load.
    _entries.clear();
    std::error_code error;
    if (!std::filesystem::exists(_file, error))
        return std::nullopt;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        if (!in)
            throw std::runtime_error("cannot read " + _file.string());
        const auto document = engine::json::JsonDocument::Parse(text.str(), _file.string());
        engine::json::JsonObject root(document.Root());
        // Later versions keep these fields; a writer that adds some is read all the same.
        (void)root.Int("version", kVersion);
        const engine::json::JsonNode transactions = root.Field("transactions");
        if (!transactions.IsObject())
            transactions.Fail("must be an object of transactions by id");
        // Entries gather in a local vector and are moved over only after the last one passes. A
        // fault in the tenth entry therefore leaves the ledger empty, not holding nine.
        std::vector<LedgerEntry> read;
        for (const auto& [id, node] : transactions.Members()) {
            if (id.empty() || id.size() > kMaxFieldLength)
                node.Fail("a transaction id must hold 1 to 256 characters");
            engine::json::JsonObject entry(node);
            LedgerEntry e;
            e.transactionId = id;
            e.productId = Bounded(entry, "productId");
            // These two words must stay in step with StateName, which writes them.
            const std::string state = entry.Field("state").String();
            if (state == "pending")
                e.state = LedgerState::Pending;
            else if (state == "delivered")
                e.state = LedgerState::Delivered;
            else
                entry.Field("state").Fail("must be \"pending\" or \"delivered\"");
            e.receipt = entry.String("receipt");
            e.purchaseData = entry.String("purchaseData");
            e.signature = entry.String("signature");
            read.push_back(std::move(e));
        }
        _entries = std::move(read);
        return std::nullopt;
    } catch (const std::exception& e) {
        // Once the file is renamed, the next Write starts a new one and does not replace the
        // unreadable data. For "purchases_ledger.json" the kept name is
        // "purchases_ledger.json.corrupt".
        std::filesystem::path aside = _file;
        aside += ".corrupt";
        std::filesystem::rename(_file, aside, error);
        return std::string("the purchase ledger cannot be read (") + e.what() +
               "); it is kept as " + aside.string();
    }
}

std::optional<std::string> PurchaseLedger::Write() const {
    using engine::json::JsonWriter;
    JsonWriter transactions(JsonWriter::KeyOrder::AsWritten);
    for (const LedgerEntry& e : _entries) {
        JsonWriter entry(JsonWriter::KeyOrder::AsWritten);
        entry.SetString("productId", e.productId);
        entry.SetString("state", StateName(e.state));
        entry.SetString("receipt", e.receipt);
        // The signature is written only beside the record it belongs to; an entry without
        // purchaseData gets neither field.
        if (!e.purchaseData.empty()) {
            entry.SetString("purchaseData", e.purchaseData);
            entry.SetString("signature", e.signature);
        }
        transactions.SetObject(e.transactionId, entry);
    }
    JsonWriter root(JsonWriter::KeyOrder::AsWritten);
    root.SetInt("version", kVersion);
    root.SetObject("transactions", transactions);
    const std::string text = root.Dump(2, true);
    std::error_code error;
    // A bare file name has no parent to create. The error is not looked at here, since a folder
    // that is still missing makes the write below fail and report it.
    if (_file.has_parent_path())
        std::filesystem::create_directories(_file.parent_path(), error);
    return engine::WriteFileAtomically(
        _file,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size()),
        _durable);
}

// The pointer leads into the vector, so it holds only until the next Add or Load.
const LedgerEntry* PurchaseLedger::Find(const std::string& transactionId) const {
    for (const LedgerEntry& e : _entries)
        if (e.transactionId == transactionId)
            return &e;
    return nullptr;
}

LedgerEntry* PurchaseLedger::FindMutable(const std::string& transactionId) {
    for (LedgerEntry& e : _entries)
        if (e.transactionId == transactionId)
            return &e;
    return nullptr;
}

// The entry stays in the ledger with its new state. Marking one already delivered changes nothing
// and still returns true.
bool PurchaseLedger::MarkDelivered(const std::string& transactionId) {
    for (LedgerEntry& e : _entries) {
        if (e.transactionId == transactionId) {
            e.state = LedgerState::Delivered;
            return true;
        }
    }
    return false;
}

}  // namespace Corvane::Runtime::Purchases
