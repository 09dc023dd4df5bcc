// redis_process.h -- a private redis-server for one test: a free loopback port, a temporary
// folder, the append-only file on. Kill() and Start() again simulate a crash and recovery.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace Bastion::Server::Testing {

class RedisProcess {
public:
    RedisProcess();  // starts it; throws when it does not come up
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    int Port() const { return _port; }
    const std::filesystem::path& Folder() const { return _folder; }
    void Start();
    void Kill();  // SIGKILL, no chance to save anything more
    bool Running() const { return _pid > 0; }

private:
    int _port = 0;
    std::filesystem::path _folder;
    pid_t _pid = -1;
};

// A loopback port nobody listens on this instant.
int FreeLoopbackPort();

}  // namespace Bastion::Server::Testing
