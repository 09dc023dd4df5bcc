/*
 * Runs the built server and load generator as real child processes and checks what only a whole
 * process can show: help text, exit codes, file modes, log contents and an orderly stop. A Child
 * starts a binary with its output in a file, a RedisProcess supplies the store and the temporary
 * folder, and WaitForHealth polls until the server answers over HTTP. The tests then drive the
 * server with HttpClient calls or signals and search the output. The RedisProcess is declared
 * before the children, so they are gone before its folder is removed.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "server/redis/redis_connection.h"
#include "tests/server/support/http_client.h"
#include "tests/server/support/redis_process.h"

extern char** environ;

namespace Bastion::Server::Testing {
namespace {

// A child process with its output in a file.
class Child {
public:
    // posix_spawn does not search PATH, so args[0] must be a path to the binary. The argument
    // pointers borrow the strings in args, which have to live only until the spawn call returns.
    Child(const std::vector<std::string>& args, const std::filesystem::path& output,
          const std::vector<std::string>& extraEnv = {}) {
        std::vector<char*> argv;
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // The test's own variables go in front of the inherited ones, so a lookup that takes the
        // first match finds the test's value when a name occurs twice.
        std::vector<std::string> envText(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) {
            envText.emplace_back(*e);
        }
        // Pointers are taken only once envText is complete: a growing vector moves its strings and
        // would leave earlier pointers dangling.
        std::vector<char*> env;
        for (auto& e : envText) {
            env.push_back(e.data());
        }
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child, in the order they were added. Standard output is opened
        // on the file first and then copied to standard error; the other way round, errors would
        // still go to the test's own output.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&_pid, args[0].c_str(), &actions, nullptr, argv.data(), env.data()) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // SIGKILL cannot be caught, so the wait ends soon, and reaping the child leaves no zombie
    // behind when a test stops early.
    ~Child() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end by itself in time.
    int Wait(int seconds) {
        // One look every 10 ms: Wait(10) makes up to 1000 of them. After a timeout the child still
        // runs and stays the destructor's to kill.
        for (int i = 0; i < seconds * 100; ++i) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // Once reaped, the pid may be given to another process, so it is forgotten before
                // the destructor could signal it.
                _pid = -1;
                // Death by a signal is reported the way shells do it: SIGTERM, 15, becomes 143 and
                // cannot pass for a clean exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void Signal(int signal) { ::kill(_pid, signal); }

private:
    pid_t _pid = -1;
};

// A file that cannot be opened reads as empty text, so a search in it finds nothing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Up to 300 tries with 20 ms between them, so at least six seconds pass before it gives up. A
// refused connection throws while the server is still starting and counts as "not yet", as does
// any status but 200.
bool WaitForHealth(int port) {
    for (int i = 0; i < 300; ++i) {
        try {
            if (HttpClient(port).Get("/v1/health").status == 200) {
                return true;
            }
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ServerExecutable, HelpNamesTheOperatorsSettings) {
    RedisProcess redis;  // only for its temporary folder
    const auto out = redis.Folder() / "help.txt";
    Child child({BASTION_SERVER_PATH, "--help"}, out);
    ASSERT_EQ(child.Wait(10), 0);
    const std::string help = ReadFile(out);
    for (const char* flag : {"--listen", "--redis", "--key-file", "--threads", "--rate-player",
                             "put-config", "drain-analytics", "BASTION_REDIS"}) {
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    }
}

TEST(ServerExecutable, StartsFromTheEnvironmentAndFinishesInFlightRequestsOnSigterm) {
    RedisProcess redis;
    const int port = FreeLoopbackPort();
    const auto keyFile = redis.Folder() / "server.key";
    const auto log = redis.Folder() / "server.log";
    // No flags at all: the addresses and the key path can reach the server only through its
    // environment.
    Child server({BASTION_SERVER_PATH}, log,
                 {"BASTION_LISTEN=127.0.0.1:" + std::to_string(port),
                  "BASTION_REDIS=127.0.0.1:" + std::to_string(redis.Port()),
                  "BASTION_KEY_FILE=" + keyFile.string()});
    ASSERT_TRUE(WaitForHealth(port)) << ReadFile(log);
    struct stat info {};
    // The folder was new, so the server itself made this file. The mask drops the file type bits
    // and leaves the permissions.
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    HttpClient client(port);
    const auto signIn =
        client.Post("/v1/auth/signin", {{"deviceId", "device-exec-0123456789"},
                                        {"deviceSecret", "exec-secret-0123456789abcdef0123"}});
    ASSERT_EQ(signIn.status, 200);
    const std::string token = signIn.Json()["token"];

    // Redis pauses, so this request is still in flight when SIGTERM arrives.
    std::thread pause([&] {
        // DEBUG SLEEP stops Redis from answering anyone for half a second.
        RedisAddress address;
        address.port = redis.Port();
        RedisConnection(address).Command({"DEBUG", "SLEEP", "0.5"});
    });
    // Counted from the start of the pause: the request leaves at about 100 ms, SIGTERM follows at
    // about 250 ms and Redis wakes at about 500 ms, so the signal lands while the request waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        server.Signal(SIGTERM);
    });
    const auto inFlight = client.Get("/v1/leaderboards/MoneyEarned", token);
    signal.join();
    pause.join();
    EXPECT_EQ(inFlight.status, 200) << inFlight.body;
    // A server that is stopping must tell the client not to reuse the connection. The lambda that
    // lists the headers runs only when the check fails.
    EXPECT_EQ(inFlight.Header("connection"), "close") << [&] {
        std::string all;
        for (const auto& [k, v] : inFlight.headers)
            all += k + ": " + v + "\n";
        return all;
    }();
    // Zero means the server handled the signal and ended by itself; killed by it, Wait would
    // return 143.
    EXPECT_EQ(server.Wait(15), 0);

    const std::string logText = ReadFile(log);
    EXPECT_NE(logText.find("\"msg\":\"shutting down"), std::string::npos) << logText;
    EXPECT_NE(logText.find("\"msg\":\"stopped\""), std::string::npos) << logText;
    std::string key = ReadFile(keyFile);
    // The last character is dropped so that a line end after the key cannot make the search miss a
    // logged key.
    key.pop_back();
    EXPECT_EQ(logText.find(key), std::string::npos);
    EXPECT_EQ(logText.find(token), std::string::npos);
    EXPECT_EQ(logText.find("exec-secret"), std::string::npos);
}

TEST(ServerExecutable, RefusesAKeyFileOthersCanRead) {
    RedisProcess redis;
    const auto keyFile = redis.Folder() / "open.key";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode changes. The key is 64 characters long, which leaves the group's read right as the
    // reason to refuse it.
    std::ofstream(keyFile) << std::string(64, 'a') << "\n";
    ::chmod(keyFile.c_str(), 0640);
    const auto log = redis.Folder() / "server.log";
    Child server(
        {BASTION_SERVER_PATH, "--listen", "127.0.0.1:" + std::to_string(FreeLoopbackPort()),
         "--redis", "127.0.0.1:" + std::to_string(redis.Port()), "--key-file", keyFile.string()},
        log);
    EXPECT_EQ(server.Wait(10), 1);
    EXPECT_NE(ReadFile(log).find("chmod 600"), std::string::npos);
}

// A few seconds of the load generator against two instances on one Redis.
TEST(ServerExecutable, TheLoadGeneratorPlaysAgainstTwoInstances) {
    RedisProcess redis;
    const auto keyFile = redis.Folder() / "server.key";
    std::vector<int> ports = {FreeLoopbackPort(), FreeLoopbackPort()};
    std::vector<std::unique_ptr<Child>> servers;
    // Both instances use one key file. Waiting for health inside the loop lets the first finish
    // its start, key file included, before the second looks for it.
    for (int port : ports) {
        servers.push_back(std::make_unique<Child>(
            std::vector<std::string>{
                BASTION_SERVER_PATH, "--listen", "127.0.0.1:" + std::to_string(port), "--redis",
                "127.0.0.1:" + std::to_string(redis.Port()), "--key-file", keyFile.string(),
                "--threads", "2", "--rate-player", "0", "--rate-address", "0"},
            redis.Folder() / ("server" + std::to_string(port) + ".log")));
        ASSERT_TRUE(WaitForHealth(port));
    }
    const auto out = redis.Folder() / "load.txt";
    Child load({BASTION_LOADGEN_PATH, "--target", "127.0.0.1:" + std::to_string(ports[0]),
                "--target", "127.0.0.1:" + std::to_string(ports[1]), "--players", "20", "--seconds",
                "2", "--threads", "1"},
               out);
    EXPECT_EQ(load.Wait(30), 0) << ReadFile(out);
    const std::string table = ReadFile(out);
    for (const char* endpoint :
         {"| signin |", "| score_submit |", "| board_read |", "| save_put |"}) {
        EXPECT_NE(table.find(endpoint), std::string::npos) << table;
    }
    // The loop above proves the row exists; this proves its first figure is not 0, so scores were
    // really submitted.
    EXPECT_EQ(table.find("| score_submit | 0 |"), std::string::npos) << table;
}

}  // namespace
}  // namespace Bastion::Server::Testing
