// The store over the embedded purchase service: prices, failures, deliveries, receipts.
#include "monetisation/store/play_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "engine/core/log.h"
#include "monetisation/store/dummy_store.h"
#include "monetisation/store/price_text.h"
#include "services/purchases/store_signing_key.h"
#include "tests/monetisation/store/store_rig.h"
#include "tests/save/support/temp_folder.h"

namespace StoreTest {
namespace {

TEST(StorePrices, FallbackShowsAtMostTwoDecimalsAndNoForcedDigits) {
    // Zeros after the point are dropped, so 2.5 gives "$2.5" and 5.0 gives "$5" without a point.
    // No zero is put before the point either: 0.99 gives "$.99".
    const struct {
        float cost;
        const char* text;
    } cases[] = {{4.99f, "$4.99"}, {5.0f, "$5"}, {0.99f, "$.99"}, {1.99f, "$1.99"}, {2.5f, "$2.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(Ombrel::Controllers::Store::FallbackPrice(c.cost), c.text) << c.cost;
}

TEST(StorePrices, FallbackBeforeTheServiceAnswersThenTheLocalisedPrice) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path(), {}, "pt-BR");
    run.Open();
    Ombrel::Model::Iap offer = *Offer("orbs_pack_small");
    // Only this copy's cost is changed. "$1.99" can therefore come only from the object passed in,
    // and "R$ 4,90" after start-up shows that the service's price then wins over the cost.
    offer.cost = 1.99f;
    EXPECT_EQ(run.store->GetFormattedPrize(offer), "$1.99");
    run.Pump();
    ASSERT_TRUE(run.store->IsInitialized());
    EXPECT_EQ(run.store->GetFormattedPrize(offer), "R$ 4,90");
    Ombrel::Model::Iap unknown = offer;
    // The store is initialised by now, but it knows no product with this code, so the price falls
    // back to the offer's own cost.
    unknown.GoogleCode = "not_sold";
    EXPECT_EQ(run.store->GetFormattedPrize(unknown), "$1.99");
}

TEST(StorePurchases, InitialisationFailureFailsEveryPurchaseAndFallsBackOnPrices) {
    engine::LogCapture log;
    SaveTest::TempFolder folder;
    Purchases::PurchaseFailures failures;
    failures.initialization = true;
    StoreRun run(folder.Path(), failures);
    run.Open();
    run.Pump();
    EXPECT_TRUE(
        log.HasPart("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    EXPECT_EQ(run.store->GetFormattedPrize(*Offer("orbs_pack_medium")), "$4.99");
    // An orb pack and the advert removal are both tried, so the refusal does not depend on the
    // kind of product.
    for (const char* code : {"orbs_pack_small", "remove_ads"}) {
        auto result = run.Buy(code);
        // The callback must run even though the service never started; without it the caller would
        // wait for an answer for ever.
        ASSERT_TRUE(result) << code;
        EXPECT_EQ(result->Result, PurchaseResult::FAILED);
        EXPECT_EQ(result->Message, "Cannot purchase");
    }
    // The refusal comes before the payment sheet, so the player is never asked to pay.
    EXPECT_TRUE(run.sheet->shown.empty());
    EXPECT_EQ(run.Orbs(), 0);
}

TEST(StorePurchases, CancelledAndDeclinedPaymentsFailWithTheirReasonAndGrantNothing) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path());
    run.Open();
    run.Pump();
    // The list holds a single answer, so the player refuses the first purchase only; the later
    // ones get past the sheet.
    run.sheet->choices = {false};
    auto cancelled = run.Buy("orbs_pack_small");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->Result, PurchaseResult::FAILED);
    EXPECT_NE(cancelled->Message.find("UserCancelled"), std::string::npos) << cancelled->Message;

    // A count of payments to decline: it covers the next purchase and is used up before the last
    // one.
    run.service->Failures().declineNext = 1;
    auto declined = run.Buy("orbs_pack_small");
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->Result, PurchaseResult::FAILED);
    EXPECT_NE(declined->Message.find("PaymentDeclined"), std::string::npos) << declined->Message;
    EXPECT_EQ(run.Orbs(), 0);
    EXPECT_TRUE(run.service->Ledger().Entries().empty()) << "no payment was taken";

    // The same store object buys normally after two failures, so a failed request leaves nothing
    // behind that blocks the next. The total is 50, one pack, not three.
    auto bought = run.Buy("orbs_pack_small");
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->Result, PurchaseResult::SUCCESS);
    EXPECT_EQ(run.Orbs(), 50);
}

TEST(StorePurchases, ANewRequestReplacesTheCallbackOfThePendingOne) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path());
    run.Open();
    run.Pump();
    // Keeps the payment sheet open until held is called, so the first request is still unanswered
    // when the second arrives.
    run.sheet->hold = true;
    int first = 0, second = 0;
    run.store->PurchaseProduct(Offer("orbs_pack_small"),
                               [&](const PurchaseResultData&) { ++first; });
    run.store->PurchaseProduct(Offer("orbs_pack_medium"), [&](const PurchaseResultData& r) {
        // Counts only failures: a success reported to the second callback would leave the counter
        // at 0 and fail the check below.
        second += r.Result == PurchaseResult::FAILED;
    });
    run.Pump();
    // The service refuses the second while the first waits for the player; the one callback
    // kept is the newer request's.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The player accepts the sheet of the first request. That is the small pack, so 50 orbs arrive
    // and not the 300 of the medium one.
    run.sheet->held(true);
    run.Pump();
    EXPECT_EQ(first, 0) << "the replaced callback is never called";
    EXPECT_EQ(run.Orbs(), 50) << "the payment itself is still granted";
}

TEST(StorePurchases, APurchasePendingAtStartUpIsGrantedAndSavedWithNoScreen) {
    SaveTest::TempFolder folder;
    {
        // The payment is taken, then the game goes before the delivery reaches it.
        StoreRun run(folder.Path());
        run.Open();
        run.Pump();
        run.sheet->hold = true;
        // The callback is empty because nobody will be there to hear the result; the later grant
        // must work without one.
        run.store->PurchaseProduct(Offer("orbs_pack_medium"), {});
        run.Pump();
        // The store goes before the player accepts, while the service lives on. The payment then
        // reaches the ledger with no one to grant or confirm it, so the entry stays pending and
        // the save still has 0 orbs.
        run.store.reset();
        run.sheet->held(true);
        run.Pump();
        ASSERT_EQ(run.service->Ledger().Entries().size(), 1u);
        EXPECT_EQ(run.service->Ledger().Entries()[0].state, Purchases::LedgerState::Pending);
        EXPECT_EQ(SavedOnDisk(folder.Path())->gameProgress.Orbs.Value(), 0);
    }
    // The first run has ended with its scope, so this one knows the payment only from the files in
    // the folder. Open and Pump are enough to deliver it; no purchase is requested.
    StoreRun next(folder.Path());
    next.Open();
    next.Pump();
    EXPECT_EQ(next.Orbs(), 300);
    EXPECT_EQ(SavedOnDisk(folder.Path())->gameProgress.Orbs.Value(), 300);
    EXPECT_EQ(next.service->Ledger().Entries()[0].state, Purchases::LedgerState::Delivered);
}

// Rewrites the ledger file with `edit` applied to its text.
void EditLedger(const std::filesystem::path& folder,
                const std::function<std::string(std::string)>& edit) {
    // Called only between runs, when no service has the ledger loaded, so the next run reads the
    // edited text from disk.
    const auto file = folder / Purchases::PurchaseLedger::kFileName;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole text is in memory by now; the file is closed before it is opened again and emptied
    // for writing.
    in.close();
    std::ofstream(file, std::ios::trunc) << edit(text);
}

TEST(StoreReceipts, AForgedOrReplayedReceiptGrantsNothing) {
    engine::LogCapture log;
    SaveTest::TempFolder folder;
    std::string paid;
    {
        StoreRun run(folder.Path());
        run.Open();
        run.Pump();
        ASSERT_TRUE(run.Buy("orbs_pack_small"));
        ASSERT_EQ(run.Orbs(), 50);
        // The id is copied out because the ledger goes away with this run, and the later steps
        // look the payment up by it.
        paid = run.service->Ledger().Entries()[0].transactionId;
    }
    // Replayed: the delivered payment marked pending again.
    EditLedger(folder.Path(), [](std::string t) {
        // 11 is the length of the word with its two quotes. The ledger has one entry, so the first
        // match is the right one.
        t.replace(t.find("\"delivered\""), 11, "\"pending\"");
        return t;
    });
    {
        StoreRun run(folder.Path());
        run.Open();
        run.Pump();
        EXPECT_EQ(run.Orbs(), 50) << "a replayed transaction is acknowledged, not granted";
        // Confirming the payment again moves it back to delivered, so it does not return as
        // pending at every start.
        EXPECT_EQ(run.service->Ledger().Find(paid)->state, Purchases::LedgerState::Delivered);
    }
    // Forged: a new transaction with the old receipt, and one with a made-up receipt.
    const std::string receipt = [&] {
        // A run opened only to read the receipt. It ends when the lambda returns its copy, before
        // the ledger is edited.
        StoreRun run(folder.Path());
        run.Open();
        run.Pump();
        return run.service->Ledger().Find(paid)->receipt;
    }();
    EditLedger(folder.Path(), [&](std::string t) {
        const std::string entries = "\"transactions\": {";
        // The first entry pairs a genuine receipt with another transaction id and product; the
        // second has 64 letters "a". Both must be refused, so a receipt counts only for the
        // payment it was made for.
        const std::string forged =
            "\n    \"txn-forged-copy\": {\"productId\": \"orbs_pack_large\", \"state\": "
            "\"pending\", "
            "\"receipt\": \"" +
            receipt +
            "\"},\n    \"txn-forged-made-up\": {\"productId\": "
            "\"orbs_pack_large\", \"state\": \"pending\", \"receipt\": \"" +
            std::string(64, 'a') + "\"},";
        // Inserted right after the opening brace, ahead of the existing entry, which is why the
        // new text ends with a comma.
        t.insert(t.find(entries) + entries.size(), forged);
        return t;
    });
    StoreRun run(folder.Path());
    run.Open();
    run.Pump();
    EXPECT_EQ(run.Orbs(), 50) << "an edited ledger grants nothing";
    // The save on disk is checked as well as the value in memory, since a grant is also written
    // out.
    EXPECT_EQ(SavedOnDisk(folder.Path())->gameProgress.Orbs.Value(), 50);
    EXPECT_TRUE(log.HasPart("OBIAP receipt refused for orbs_pack_large (txn-forged-copy)"));
    EXPECT_TRUE(log.HasPart("OBIAP receipt refused for orbs_pack_large (txn-forged-made-up)"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(receipt), std::string::npos) << "a receipt reached the log";
}

TEST(StoreReceipts, TheKeyFileIsOwnerOnly) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path());
    run.Open();
    run.Pump();
    const auto perms =
        std::filesystem::status(folder / Purchases::ReceiptSigner::kKeyFileName).permissions();
    // The mask keeps only the bits of group and others, so the owner's own rights are not tested.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

// Whether `publicPem` verifies the base64 RSA-SHA1 `signature` of `data`, as a server would.
bool ServerAccepts(const std::string& publicPem, const std::string& data,
                   const std::string& signature) {
    // The BIO reads the string in place without copying it, so publicPem must outlive it; it can
    // be freed once the key is parsed.
    BIO* bio = BIO_new_mem_buf(publicPem.data(), static_cast<int>(publicPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // Base64 turns four characters into three bytes, so a buffer as long as the text is always
    // large enough.
    std::string raw(signature.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                                  reinterpret_cast<const unsigned char*>(signature.data()),
                                  static_cast<int>(signature.size()));
    if (key == nullptr || n <= 0)
        return false;
    // EVP_DecodeBlock counts the padding as decoded bytes, so it is taken off again: a 256-byte
    // signature is 344 characters ending in "==", decodes to 258 and is cut back to 256. A
    // positive n means at least four characters, so stepping back two is valid.
    const auto padding = std::count(signature.end() - 2, signature.end(), '=');
    raw.resize(static_cast<std::size_t>(n - padding));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Both calls can also return 0 or a negative number on failure, and a negative one would count
    // as true, hence the comparison with 1.
    const bool ok =
        EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, key) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                         reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

TEST(StoreReceipts, EveryPaymentCarriesARecordThatTheStoresPublicKeyVerifies) {
    SaveTest::TempFolder folder;
    // The last argument sets this run apart from the offline one in the next test: with it each
    // payment gets signed purchase data.
    StoreRun run(folder.Path(), {}, "en", true);
    run.Open();
    run.Pump();
    ASSERT_TRUE(run.Buy("orbs_pack_small"));
    ASSERT_EQ(run.service->Ledger().Entries().size(), 1u);
    const Purchases::LedgerEntry entry = run.service->Ledger().Entries()[0];
    ASSERT_FALSE(entry.purchaseData.empty());
    EXPECT_NE(entry.purchaseData.find("\"productId\":\"orbs_pack_small\""), std::string::npos);
    EXPECT_NE(entry.purchaseData.find("\"packageName\":\"com.ombrel.bouncebastion\""),
              std::string::npos);
    // The private half is the owner's alone; the public half, beside it, is what a server gets.
    const Purchases::StoreSigningKey key(folder / Purchases::StoreSigningKey::kFileName);
    EXPECT_EQ(
        std::filesystem::status(folder / Purchases::StoreSigningKey::kFileName).permissions() &
            (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
        std::filesystem::perms::none);
    std::ifstream in(key.PublicFile());
    std::stringstream publicPem;
    publicPem << in.rdbuf();
    EXPECT_EQ(publicPem.str(), key.PublicPem()) << "the key read back is the one made";
    EXPECT_TRUE(ServerAccepts(publicPem.str(), entry.purchaseData, entry.signature));
    std::string altered = entry.purchaseData;
    // Both product names have 15 characters, so the record keeps its length and form and only the
    // product differs; the signature must fail on that alone.
    altered.replace(altered.find("orbs_pack_small"), 15, "orbs_pack_large");
    EXPECT_FALSE(ServerAccepts(publicPem.str(), altered, entry.signature));
}

TEST(StoreReceipts, OfflinePaymentsMakeNoStoreKey) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path());
    run.Open();
    run.Pump();
    ASSERT_TRUE(run.Buy("orbs_pack_small"));
    // An empty record is how an entry shows that nothing was signed for it, and without signing no
    // key file is needed.
    EXPECT_TRUE(run.service->Ledger().Entries()[0].purchaseData.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / Purchases::StoreSigningKey::kFileName));
}

TEST(StoreReceipts, AStoreKeyFileThatIsNotAKeyIsReportedAndLeftAsItIs) {
    SaveTest::TempFolder folder;
    const auto file = folder / Purchases::StoreSigningKey::kFileName;
    std::ofstream(file) << "not a key";
    // A bad file does not stop construction. The object is left without a key, tells why through
    // Problem, and Sign gives an empty string.
    const Purchases::StoreSigningKey key(file);
    EXPECT_FALSE(key.HasKey());
    EXPECT_NE(key.Problem().find(file.string()), std::string::npos);
    EXPECT_TRUE(key.Sign("data").empty());
    // Reads the file again to prove that no new key was written over it; an owner's damaged key
    // could otherwise be lost for good.
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a key");
}

TEST(StoreOffline, TheDummyStoreGrantsAndSavesAtOnce) {
    SaveTest::TempFolder folder;
    StoreRun run(folder.Path());
    // Only the run's save data is used, through the purchase handler; the run is never opened or
    // pumped, so no purchase service takes part.
    Ombrel::Controllers::Store::DummyStore store{PurchasesHandler(run.data)};
    std::optional<PurchaseResultData> result;
    store.PurchaseProduct(Offer("orbs_pack_small"),
                          [&](const PurchaseResultData& r) { result = r; });
    // No pump comes before this check: the callback has already run when PurchaseProduct returns,
    // and the grant is on disk by then too.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Result, PurchaseResult::SUCCESS);
    EXPECT_EQ(SavedOnDisk(folder.Path())->gameProgress.Orbs.Value(), 50);
    // The dummy store has no localised prices, so it shows the offer's cost in the same short form
    // as the fallback price.
    EXPECT_EQ(store.GetFormattedPrize(*Offer("orbs_pack_small")), "$.99");
}

}  // namespace
}  // namespace StoreTest
