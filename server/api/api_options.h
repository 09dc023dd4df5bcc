// api_options.h -- the operator's limits and settings of the API; defaults suit one game.
#pragma once

#include <cstddef>
#include <string>

namespace Bastion::Server {

struct ApiOptions {
    int tokenLifetimeSeconds = 3600;
    // Fixed one-minute windows, counted in Redis so every instance shares them.
    int playerRequestsPerMinute = 1200;
    int addressRequestsPerMinute = 600;
    // Take the client address from X-Forwarded-For (only behind a proxy that sets it).
    bool trustForwardedFor = false;

    int maxSaveItems = 32;
    std::size_t maxSaveValueBytes = 128 * 1024;
    int maxKeysPerRead = 16;

    int boardRetentionWeeks = 4;  // a board is kept this long after its week ends
    int defaultBoardLimit = 10;
    int maxBoardLimit = 100;

    int maxEventsPerBatch = 100;
    long long analyticsStreamCap = 1000000;  // approximate length the stream is trimmed to

    std::string storePublicKey;  // the store's receipt-signing key (PEM or base64 DER)
    std::string packageName;     // receipts must name this application, when set
    int receiptRetentionDays = 400;
};

}  // namespace Bastion::Server
