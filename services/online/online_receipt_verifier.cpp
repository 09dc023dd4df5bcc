// online_receipt_verifier.cpp -- which answers decide (verified, refused) and which only wait.
#include "services/online/online_receipt_verifier.h"

#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "services/online/json_text.h"

namespace Corvane::Runtime::Online {

namespace {

// The server's refusals of the receipt itself; asking again would get the same answer.
bool Refusal(long status) {
    // Statuses not listed here, such as 401, 500 or 501, do not settle a check; the answer handler
    // in Send passes them to Wait.
    return status == 400 || status == 409 || status == 413 || status == 422;
}

// Falls back to "refused" when the body is not JSON, has no "error" member, or that member is not
// a string, so the verdict text built from it is complete for any body.
std::string ErrorCode(const std::string& body) {
    const auto parsed = engine::json::JsonDocument::TryParse(body, "receipt answer");
    const auto code = parsed ? parsed->Root().Find("error") : std::nullopt;
    return code && code->IsString() ? code->AsString() : std::string("refused");
}

}  // namespace

OnlineReceiptVerifier::OnlineReceiptVerifier(std::shared_ptr<OnlineSession> session,
                                             OnlineReceiptSettings settings)
    : _session(std::move(session)), _settings(settings) {
    // A sign-in sends the waiting checks at once, without regard to the countdown below.
    _signedIn = _session->OnSignedIn([this] { SendWaiting(); });
    _ticks = _session->OnUpdate([this](double seconds) {
        // The countdown stands still while there are no checks. It starts at 0, so the first tick
        // that finds a check tries straight away; after that, with retrySeconds at 5, attempts are
        // five seconds of ticks apart.
        if (_checks.empty())
            return;
        _retryIn -= seconds;
        if (_retryIn > 0.0)
            return;
        _retryIn = _settings.retrySeconds;
        SendWaiting();
    });
}

OnlineReceiptVerifier::~OnlineReceiptVerifier() = default;

// Ends in one of three ways: a verdict, a wait, or a request. Both callbacks can run before this
// returns: done when the store record is incomplete, waiting when the switch is off or there is no
// sign-in.
void OnlineReceiptVerifier::Verify(const Purchases::PurchaseEvent& purchase,
                                   std::function<void(Purchases::ReceiptVerdict)> done,
                                   std::function<void()> waiting) {
    const std::uint64_t id = _nextId++;
    _checks[id] = Check{purchase, std::move(done), std::move(waiting)};
    if (purchase.purchaseData.empty() || purchase.signature.empty()) {
        // Nothing the server could check: a refusal, and the store keeps the payment.
        Check check = std::move(_checks[id]);
        // Erased before done runs, so a callback that calls Verify or Waiting finds the map
        // already settled.
        _checks.erase(id);
        check.done({false, "the purchase carries no signed store record"});
        return;
    }
    if (!_session->Enabled())
        return Wait(id, "online play is switched off");
    if (!_session->IsSignedIn())
        return Wait(id, "not signed in to the server");
    Send(id);
}

void OnlineReceiptVerifier::Wait(std::uint64_t id, const std::string& why) {
    auto found = _checks.find(id);
    if (found == _checks.end())
        return;
    Check& check = found->second;
    // Makes the check eligible for SendWaiting again; this has to happen even when the caller was
    // told earlier.
    check.inFlight = false;
    // The caller hears about waiting once per check, however many attempts fail.
    if (check.toldWaiting)
        return;
    check.toldWaiting = true;
    engine::Log::Warning("the receipt of " + check.purchase.transactionId +
                         " waits for the server: " + why);
    // The callback is moved to a local first, so it stays alive even if the check is erased while
    // it runs.
    if (auto waiting = std::move(check.waiting))
        waiting();
}

void OnlineReceiptVerifier::SendWaiting() {
    if (!_session->Enabled() || !_session->IsSignedIn())
        return;
    std::vector<std::uint64_t> ids;
    // Skips checks whose answer is still outstanding, so a check has at most one request under
    // way.
    for (const auto& [id, check] : _checks)
        if (!check.inFlight)
            ids.push_back(id);
    for (std::uint64_t id : ids)
        Send(id);
}

// The id must be in _checks, since at() throws otherwise. Both callers take it from the map just
// before.
void OnlineReceiptVerifier::Send(std::uint64_t id) {
    Check& check = _checks.at(id);
    check.inFlight = true;
    const Purchases::ProductDefinition& product = check.purchase.product.definition;
    const std::string productId =
        product.storeSpecificId.empty() ? product.id : product.storeSpecificId;
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/purchases/verify";
    request.body = "{\"productId\":" + JsonQuote(productId) +
                   ",\"purchaseData\":" + JsonQuote(check.purchase.purchaseData) +
                   ",\"signature\":" + JsonQuote(check.purchase.signature) + "}";
    // The answer comes later, so the handler keeps the id and looks the check up again instead of
    // holding a reference. The weak pointer expires with the verifier, and is tested before any
    // member is used.
    _session->Send(std::move(request), [this, alive = std::weak_ptr<int>(_alive), id,
                                        productId](HttpResponse response) {
        if (alive.expired())
            return;
        auto found = _checks.find(id);
        if (found == _checks.end())
            return;
        // Erasing invalidates found, so each use of decide returns immediately after it.
        auto decide = [&](Purchases::ReceiptVerdict verdict) {
            Check check = std::move(found->second);
            _checks.erase(found);
            check.done(std::move(verdict));
        };
        if (response.status == 200) {
            const auto parsed = engine::json::JsonDocument::TryParse(response.body, "receipt");
            const auto status = parsed ? parsed->Root().Find("status") : std::nullopt;
            const auto product = parsed ? parsed->Root().Find("productId") : std::nullopt;
            // The answer must name the product that was asked about: if "gems_10" was sent and
            // "gems_50" comes back as verified, the check goes on waiting.
            if (status && status->IsString() && status->AsString() == "verified" && product &&
                product->IsString() && product->AsString() == productId)
                return decide({true, {}});
            return Wait(id, "the server's answer is not a verdict");
        }
        if (Refusal(response.status))
            return decide(
                {false, "the server refused the receipt (" + ErrorCode(response.body) + ")"});
        // Only logs; the check still falls through to Wait and is tried again.
        if (response.status == 501)
            engine::Log::Error("the server cannot verify receipts (it has no store key)");
        Wait(id, response.Describe());
    });
}

}  // namespace Corvane::Runtime::Online
