// live_server.h -- the game's server as a child process over a private Redis (both on loopback,
// in a temporary folder), with the operator's commands; and the composition root's frames run
// so that every network answer sent in a frame is in before the next (the virtual clock must not
// outrun a real server on a loaded machine).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "tests/server/support/redis_process.h"

namespace Ombrel::App::Testing {

struct LiveServerOptions {
    // The store's public key the server checks receipts with (none: it verifies none).
    std::filesystem::path storeKeyFile;
    std::string packageName;
};

class LiveServer {
public:
    // Starts Redis and the server; throws when either does not come up.
    explicit LiveServer(LiveServerOptions options = {});
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Port() const { return _port; }
    const std::filesystem::path& Folder() const { return _redis.Folder(); }
    // SIGKILL, mid-request or not; Start() again on the same port, key and Redis.
    void Kill();
    void Start();
    // `bastion-server put-config`; true when it succeeded.
    bool PutConfig(const std::string& environment, const std::string& document);
    // `bastion-server drain-analytics`: the events' names in the order the server received them.
    std::vector<std::string> DrainedEventNames();

private:
    int Run(const std::vector<std::string>& args, const std::filesystem::path& output);

    LiveServerOptions _options;
    Bastion::Server::Testing::RedisProcess _redis;
    int _port = 0;
    pid_t _pid = -1;
    std::vector<std::string> _drained;
};

// The options of a headless root on the online backend over `dataFolder`.
GameRootOptions OnlineRootOptions(const std::string& serverUrl,
                                  const std::filesystem::path& dataFolder);

// When the root talks to a server, waits (at most `limitSeconds` of wall time) until the calls
// sent so far have their answers.
void WaitForAnswers(GameRoot& root, double limitSeconds = 5.0);
// One frame, then WaitForAnswers.
void FrameWithAnswers(GameRoot& root);
// FrameWithAnswers until the machine is in `state`; false after `maxFrames`.
bool RunOnlineUntil(GameRoot& root, Controllers::MainMachine::MainMachineState state,
                    int maxFrames);
void RunOnlineFrames(GameRoot& root, int frames);

// Runs a program to its end, its output (both streams) appended to `output`; its exit code, or
// -1 when it did not run or did not exit.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& output);

// A fresh data folder of one "device" of a test.
std::filesystem::path Device(const std::string& test, const std::string& name);
std::string ReadFile(const std::filesystem::path& path);
// Requests the server answered, every route but the metrics and the health check.
long RequestsAnswered(int port);

// Gives `to` the device credentials of `from`: the same player on a second device.
void ShareDevice(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace Ombrel::App::Testing
