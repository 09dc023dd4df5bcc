/*
 * Runs a real bastion-server for the online tests and keeps the game's frames in step with it.
 * LiveServer starts the server as a child process on a free loopback port and polls its health
 * route before handing control back; the operator's commands run as separate short-lived processes
 * against the same Redis. Port, key file and Redis outlive a Kill, so a later Start brings the
 * server back at the same address with its data. The frame helpers run one frame and then hold the
 * test until the calls sent so far are answered.
 */
#include "tests/app/online/live_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/shell/main_machine_msm.h"
#include "services/online/online_session.h"
#include "tests/server/support/http_client.h"

extern char** environ;

namespace Ombrel::App::Testing {
namespace {

namespace fs = std::filesystem;

// Starts args[0] with its output appended to the file and returns without waiting; -1 means it did
// not start. The program is not looked up in PATH, so args[0] must be a path, and the caller has
// to reap the child.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // Comes after the open, because it copies descriptor 1 as it then stands; the other way round,
    // errors would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A server that is not listening yet makes the client throw, which here just means "not yet".
bool Healthy(int port) {
    try {
        return Bastion::Server::Testing::HttpClient(port).Get("/v1/health").status == 200;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// Redis is declared before the port and the pid, so it is up by the time Start reads its port and
// folder.
LiveServer::LiveServer(LiveServerOptions options)
    : _options(std::move(options)), _port(Bastion::Server::Testing::FreeLoopbackPort()) {
    Start();
}

LiveServer::~LiveServer() {
    Kill();
}

void LiveServer::Start() {
    std::vector<std::string> args{BASTION_SERVER_PATH,
                                  "--listen",
                                  "127.0.0.1:" + std::to_string(_port),
                                  "--redis",
                                  "127.0.0.1:" + std::to_string(_redis.Port()),
                                  "--key-file",
                                  (Folder() / "server.key").string()};
    if (!_options.storeKeyFile.empty())
        args.insert(args.end(), {"--store-key-file", _options.storeKeyFile.string()});
    if (!_options.packageName.empty())
        args.insert(args.end(), {"--package-name", _options.packageName});
    _pid = Spawn(args, Folder() / "server.log");
    // Up to 500 tries with 10 ms between them: about five seconds plus the time the requests take.
    for (int i = 0; i < 500; ++i) {
        if (Healthy(_port))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("bastion-server did not come up; see " +
                             (Folder() / "server.log").string());
}

// Waiting for the child reaps it, so it is really gone before a Start takes the port again.
// Resetting the pid makes a second Kill, or the destructor after one, do nothing.
void LiveServer::Kill() {
    if (_pid <= 0)
        return;
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
}

int LiveServer::Run(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<std::string> full{BASTION_SERVER_PATH, "--redis",
                                  "127.0.0.1:" + std::to_string(_redis.Port())};
    full.insert(full.end(), args.begin(), args.end());
    return RunProgram(full, output);
}

int RunProgram(const std::vector<std::string>& args, const fs::path& output) {
    const pid_t pid = Spawn(args, output);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    // A program ended by a signal has no exit code and gives -1, like one that never started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool LiveServer::PutConfig(const std::string& environment, const std::string& document) {
    const fs::path file = Folder() / ("config-" + environment + ".json");
    // The unnamed stream is closed at the end of this statement, so the whole document is on disk
    // before the child reads it.
    std::ofstream(file) << document;
    return Run({"put-config", "--environment", environment, file.string()},
               Folder() / "tool.log") == 0;
}

std::vector<std::string> LiveServer::DrainedEventNames() {
    const fs::path out = Folder() / "drained";
    fs::create_directories(out);
    if (Run({"drain-analytics", "--once", "--out", out.string()}, Folder() / "tool.log") != 0)
        throw std::runtime_error("drain-analytics failed");
    // Several day files at most around midnight; each in the order received.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(out))
        files.push_back(entry.path());
    // A directory is listed in no particular order, so the files are sorted by name to put the
    // days in sequence.
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
        // Removed once read, so the next drain does not count these events again. The names pile
        // up in _drained, and each call returns all drained so far, not just the new ones.
        fs::remove(file);
    }
    _drained.insert(_drained.end(), names.begin(), names.end());
    return _drained;
}

GameRootOptions OnlineRootOptions(const std::string& serverUrl, const fs::path& dataFolder) {
    GameRootOptions o;
    o.launch.dataDir = dataFolder;
    o.launch.backend = Corvane::Runtime::ServicesBackendKind::Online;
    o.launch.serverUrl = serverUrl;
    o.display = DisplayKind::None;
    return o;
}

void FrameWithAnswers(GameRoot& root) {
    root.Frame();
    WaitForAnswers(root);
}

void WaitForAnswers(GameRoot& root, double limitSeconds) {
    auto* online = root.Online();
    if (!online)
        return;
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(limitSeconds));
    // Stops once every outstanding call has its answer ready: with 3 outstanding and 2 ready it
    // sleeps on, with 3 and 3 it returns. The answers are left for the next frame to take. Running
    // out of time is not reported.
    while (online->Client().Outstanding() > online->Client().Ready() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool RunOnlineUntil(GameRoot& root, Controllers::MainMachine::MainMachineState state,
                    int maxFrames) {
    // The state is checked after a frame, so at least one frame runs even if the machine is
    // already there.
    for (int i = 0; i < maxFrames; ++i) {
        FrameWithAnswers(root);
        if (root.Machine() && root.Machine()->CurrentStateId() == static_cast<int>(state))
            return true;
    }
    return false;
}

void RunOnlineFrames(GameRoot& root, int frames) {
    for (int i = 0; i < frames; ++i)
        FrameWithAnswers(root);
}

// The process id in the path keeps test runs side by side apart. Asking again for the same test
// and name wipes that device's data.
fs::path Device(const std::string& test, const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("bb-online-" + std::to_string(::getpid())) / test / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds up the counter's lines, taking the number after the last space: a line ending in "} 12"
// adds 12. The metrics route is left out because this very request uses it, and the health route
// because Start polls it.
long RequestsAnswered(int port) {
    const std::string text = Bastion::Server::Testing::HttpClient(port).Get("/metrics").body;
    std::istringstream lines(text);
    std::string line;
    long total = 0;
    while (std::getline(lines, line))
        if (line.rfind("bastion_requests_total{", 0) == 0 &&
            line.find("route=\"metrics\"") == std::string::npos &&
            line.find("route=\"health\"") == std::string::npos)
            total += std::stol(line.substr(line.rfind(' ') + 1));
    return total;
}

// Only the two identity files are copied, so the second device shares the player but none of the
// first one's other local data. A missing source file throws.
void ShareDevice(const fs::path& from, const fs::path& to) {
    fs::create_directories(to / "online");
    for (const char* name : {"player_identity.json", "player_id"})
        fs::copy_file(from / "online" / name, to / "online" / name,
                      fs::copy_options::overwrite_existing);
}

}  // namespace Ombrel::App::Testing
