// online_receipt_verifier.h -- the store's receipts checked by the game's server
// (POST /v1/purchases/verify) before anything is granted. A check the server cannot answer now
// (away, slow, signed out, failing, switched off) is not a refusal: it waits here and goes out
// again on the next sign-in and every retrySeconds, without the player; the payment itself stays
// pending with the store until it is granted, so a restart loses nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/subscription.h"
#include "services/online/online_session.h"
#include "services/purchases/receipt_verifier.h"

namespace Corvane::Runtime::Online {

struct OnlineReceiptSettings {
    // Seconds between attempts for checks that wait.
    double retrySeconds = 5.0;
};

class OnlineReceiptVerifier final : public Purchases::IReceiptVerifier {
public:
    explicit OnlineReceiptVerifier(std::shared_ptr<OnlineSession> session,
                                   OnlineReceiptSettings settings = {});
    ~OnlineReceiptVerifier() override;
    OnlineReceiptVerifier(const OnlineReceiptVerifier&) = delete;
    OnlineReceiptVerifier& operator=(const OnlineReceiptVerifier&) = delete;

    void Verify(const Purchases::PurchaseEvent& purchase,
                std::function<void(Purchases::ReceiptVerdict)> done,
                std::function<void()> waiting) override;
    bool Available() const override { return _session->Enabled(); }

    // Checks that wait for the server.
    std::size_t Waiting() const { return _checks.size(); }

private:
    struct Check {
        Purchases::PurchaseEvent purchase;
        std::function<void(Purchases::ReceiptVerdict)> done;
        std::function<void()> waiting;
        bool inFlight = false;
        bool toldWaiting = false;
    };
    void Send(std::uint64_t id);
    void SendWaiting();
    void Wait(std::uint64_t id, const std::string& why);

    std::shared_ptr<OnlineSession> _session;
    OnlineReceiptSettings _settings;
    std::map<std::uint64_t, Check> _checks;
    std::uint64_t _nextId = 1;
    double _retryIn = 0.0;
    engine::Subscription _signedIn;
    engine::Subscription _ticks;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Runtime::Online
