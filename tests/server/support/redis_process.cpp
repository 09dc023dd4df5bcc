// redis_process.cpp -- fork and exec redis-server, wait until it answers PING.
#include "tests/server/support/redis_process.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/redis/redis_connection.h"

namespace Bastion::Server::Testing {

// Binding to port 0 makes the kernel pick a free port, and getsockname reads back which. The
// socket is closed again so that a server can bind there; nothing holds the port after the return.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free loopback port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// Folder and port are chosen once and outlive Kill, so a later Start comes back at the same
// address with the same data.
RedisProcess::RedisProcess() {
    char folder[] = "/tmp/bastion-redis-test.XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    _folder = folder;
    _port = FreeLoopbackPort();
    Start();
}

// SIGTERM lets Redis shut down in order, and the wait makes sure it has stopped writing before its
// folder goes. The error_code form keeps remove_all from throwing out of a destructor.
RedisProcess::~RedisProcess() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
}

// Call it only when no process is running, since _pid is overwritten. It returns once Redis
// answers PING without an error, so callers can send commands straight away.
void RedisProcess::Start() {
    const std::string port = std::to_string(_port);
    const std::string folder = _folder.string();
    const std::string log = (_folder / "redis.log").string();
    // The append-only file is what brings data back after Kill. Without daemonizing, Redis stays
    // the direct child whose pid can be signalled and reaped, and the debug option permits DEBUG
    // SLEEP.
    std::vector<std::string> args = {"redis-server",
                                     "--port",
                                     port,
                                     "--bind",
                                     "127.0.0.1",
                                     "--dir",
                                     folder,
                                     "--appendonly",
                                     "yes",
                                     "--save",
                                     "",
                                     "--logfile",
                                     log,
                                     "--daemonize",
                                     "no",
                                     "--enable-debug-command",
                                     "local"};
    _pid = ::fork();
    if (_pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        // execvp needs the closing null and returns only on failure. _exit then ends the child
        // without running the test program's exit handlers.
        argv.push_back(nullptr);
        ::execvp("redis-server", argv.data());
        ::_exit(127);
    }
    RedisAddress address;
    address.port = _port;
    address.retryAfterFailureMs = 0;
    // 200 tries with 25 ms between them allow at least five seconds. Each opens a new connection,
    // as one refused during startup is of no use later.
    for (int attempt = 0; attempt < 200; ++attempt) {
        try {
            RedisConnection connection(address);
            const auto reply = connection.Command({"PING"});
            if (!reply.IsError()) {  // a loading AOF answers with an error
                return;
            }
        } catch (const RedisUnavailable&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Also reached when redis-server is not on the PATH: the child has long ended with 127, but
    // the loop uses up its tries first.
    throw std::runtime_error("redis-server did not start on port " + port);
}

// A crash, not a shutdown: Redis gets no chance to tidy up. Waiting for its end frees the port for
// the next Start, and the reset _pid makes a second Kill or the destructor skip it.
void RedisProcess::Kill() {
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
}

}  // namespace Bastion::Server::Testing
