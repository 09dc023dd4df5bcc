// test_server.cpp -- the instance runs on a thread of the test and drains on destruction.
#include "tests/server/support/test_server.h"

#include <stdexcept>

namespace Bastion::Server::Testing {

// Redis is started in the initialiser because its port and folder go into the settings below.
TestServer::TestServer(const std::function<void(ServerSettings&)>& adjust)
    : _redis(std::make_unique<RedisProcess>()) {
    ServerSettings settings;
    settings.http.port = 0;
    settings.http.threads = 4;
    settings.redis.port = _redis->Port();
    settings.redis.retryAfterFailureMs = 0;
    _keyFile = _redis->Folder() / "server.key";
    settings.keyFile = _keyFile;
    // The server asks for the time through this function, so SetNow() and Advance() act on a
    // running instance.
    settings.clock = [this] { return _now.load(); };
    // The hook runs after the defaults and can therefore replace any of them.
    if (adjust) {
        adjust(settings);
    }
    std::string error;
    _app = ServerApp::Create(settings, _logger, error);
    if (!_app) {
        throw std::runtime_error("the server did not start: " + error);
    }
    _thread = std::thread([this] { _app->Run(); });
}

TestServer::~TestServer() {
    // Shutdown comes before the join, which waits for Run() to return; the app is freed only after
    // its thread has ended.
    _app->Shutdown();
    _thread.join();
    _app.reset();
}

SignedIn TestServer::SignIn(const std::string& deviceId) {
    // The first unnamed device becomes "test-device-1-0123456789".
    const std::string id =
        deviceId.empty() ? "test-device-" + std::to_string(++_devices) + "-0123456789" : deviceId;
    auto client = Client();
    // The secret is derived from the id, so repeating a name repeats its credentials.
    const auto response =
        client.Post("/v1/auth/signin",
                    {{"deviceId", id}, {"deviceSecret", "secret-of-" + id + "-0123456789abcdef"}});
    if (response.status != 200) {
        throw std::runtime_error("sign-in failed: " + response.body);
    }
    const auto body = response.Json();
    return SignedIn{body["playerId"], body["token"]};
}

}  // namespace Bastion::Server::Testing
