// test_server.h -- a private Redis and one server instance in this process, on a clock the
// test moves; helpers to sign players in.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/app/server_app.h"
#include "tests/server/support/http_client.h"
#include "tests/server/support/redis_process.h"

namespace Bastion::Server::Testing {

// 2026-06-03 12:00 UTC, a Wednesday: mid-week for every time zone.
inline constexpr std::int64_t kMidWeekMs = 1780488000000;

struct SignedIn {
    std::string playerId;
    std::string token;
};

class TestServer {
public:
    // `adjust` may change the settings before the instance starts.
    explicit TestServer(const std::function<void(ServerSettings&)>& adjust = {});
    ~TestServer();

    int Port() const { return _app->Port(); }
    RedisProcess& Redis() { return *_redis; }
    void SetNow(std::int64_t ms) { _now = ms; }
    std::int64_t Now() const { return _now; }
    void Advance(std::int64_t ms) { _now += ms; }

    HttpClient Client() const { return HttpClient(Port()); }
    // Signs in a fresh device (or the one named) and returns its player.
    SignedIn SignIn(const std::string& deviceId = {});

private:
    std::atomic<std::int64_t> _now{kMidWeekMs};
    std::unique_ptr<RedisProcess> _redis;
    Logger _logger{LogLevel::Error};
    std::filesystem::path _keyFile;
    std::unique_ptr<ServerApp> _app;
    std::thread _thread;
    int _devices = 0;
};

}  // namespace Bastion::Server::Testing
