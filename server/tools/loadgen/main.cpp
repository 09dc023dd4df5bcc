// main.cpp -- bastion-loadgen: virtual players against server instances on this machine
// (loopback only), bounded in players and time; prints requests/s and latency percentiles per
// endpoint and, given the Redis port, redis-benchmark's figures for the commands beneath.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/cli/command_line.h"
#include "server/api/redis_scripts.h"
#include "server/redis/redis_connection.h"
#include "server/tools/loadgen/virtual_player.h"

// Drives virtual players against loopback instances, prints their latency table and can then run
// redis-benchmark for comparison. main checks the targets, starts the players on one io_context
// and runs it on several threads until its work is done. The players share a LoadReport, which is
// read after the threads have joined. The benchmark part loads the two scripts first, then runs
// each test as a child process whose output RunBenchmark condenses.
extern char** environ;

namespace {

using namespace Bastion::Server;

// Compares text and resolves no names, so "localhost" is refused.
bool IsLoopback(const std::string& host) {
    return host.rfind("127.", 0) == 0 || host == "::1";
}

// Runs redis-benchmark and prints its final figure per test: it redraws a progress line with
// carriage returns, so only the text after the last one counts.
int RunBenchmark(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        // The pointers refer to the strings in args, which must stay unchanged until the spawn.
        // posix_spawnp wants non-const pointers and a null at the end.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes into the pipe; its standard error stays with the terminal.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "redis-benchmark", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end, or the read loop below would never see end of file.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Reads to the end before waitpid, because a child blocked on a full pipe would never exit.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then moves past the end and the loop
        // stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        // For "10%\r55%\rdone" only "done" remains.
        const auto cr = line.rfind('\r');
        if (cr != std::string::npos) {
            line = line.substr(cr + 1);
        }
        while (!line.empty() && line.front() == ' ') {
            line.erase(0, 1);
        }
        if (!line.empty()) {
            std::printf("  %s\n", line.c_str());
        }
        start = end + 1;
    }
    std::fflush(stdout);
    // A child ended by a signal has no exit code and gives -1, as a failed pipe or spawn does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> targets = {"127.0.0.1:8080"};
    int players = 1000;
    int seconds = 60;
    int threads = 4;
    int rate = 0;
    int maxRequestsPerPlayer = 0;
    int redisPort = 0;
    int benchmarkRequests = 200000;
    engine::cli::CommandLine cli(
        "Plays sign-ins, score submits, board reads and saves of virtual "
        "players against bastion-server instances on this machine.",
        "bastion-loadgen");
    cli.AddOption("--target", targets, "host:port of an instance (loopback only; repeat for more)");
    cli.AddOption("--players", players, "virtual players, one connection each").Range(1, 10000);
    cli.AddOption("--seconds", seconds, "how long to play").Range(1, 600);
    cli.AddOption("--threads", threads, "generator threads").Range(1, 64);
    cli.AddOption("--rate", rate,
                  "requests a second of all players together, each player paced at its share "
                  "(0: every player sends again as soon as it has its answer)")
        .Range(0, 1000000);
    cli.AddOption("--max-requests", maxRequestsPerPlayer, "stop a player after this many (0: none)")
        .NonNegative();
    cli.AddOption("--redis-port", redisPort,
                  "run redis-benchmark on this loopback Redis afterwards")
        .Range(0, 65535);
    cli.AddOption("--benchmark-requests", benchmarkRequests, "requests per redis-benchmark test")
        .Range(1000, 10000000);
    if (const auto exit = cli.Parse(argc, argv)) {
        return *exit;
    }
    std::vector<std::pair<std::string, int>> endpoints;
    for (const auto& t : targets) {
        // Splitting at the last colon lets "::1:8080" give host "::1" and port 8080. Without a
        // colon the host is empty, and a port that is not a number becomes 0; the check below
        // refuses both.
        const auto colon = t.rfind(':');
        const std::string host = colon == std::string::npos ? "" : t.substr(0, colon);
        const int port = colon == std::string::npos ? 0 : std::atoi(t.c_str() + colon + 1);
        if (!IsLoopback(host) || port <= 0 || port > 65535) {
            std::cerr << "targets must be loopback host:port, got " << t << "\n";
            return 2;
        }
        endpoints.emplace_back(host, port);
    }

    // The clock value goes into each device id, so a new run does not reuse the ids of an earlier
    // one.
    const std::string run =
        std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    boost::asio::io_context io(threads);
    Load::LoadReport report;
    const auto started = std::chrono::steady_clock::now();
    const auto endAt = started + std::chrono::seconds(seconds);
    // The time between two sends of one player, zero when unpaced. With 1000 players at 500
    // requests/s it is 2 s, and player 250 first sends 500 ms after the start. At the option
    // limits, interval times player index stays near 1e17 ns, within 64 bits.
    const std::chrono::nanoseconds interval(rate > 0 ? static_cast<long long>(1e9 * players / rate)
                                                     : 0);
    for (int i = 0; i < players; ++i) {
        Load::PlayerPlan plan;
        // Deals the players out to the instances in turn: with two targets, even numbers go to the
        // first and odd ones to the second.
        plan.host = endpoints[static_cast<std::size_t>(i) % endpoints.size()].first;
        plan.port = endpoints[static_cast<std::size_t>(i) % endpoints.size()].second;
        plan.deviceId = "load-" + run + "-" + std::to_string(i);
        plan.name = "player" + std::to_string(i);
        plan.endAt = endAt;
        plan.maxRequests = maxRequestsPerPlayer;
        plan.interval = interval;
        // Evenly spread phases: the players together send at a steady rate, not in waves.
        plan.firstSendAt = started + interval * i / players;
        // Differs between players but is the same in each run.
        plan.seed = static_cast<unsigned>(i + 1);
        // Players are started before any thread calls run(), which returns as soon as the context
        // has no work.
        Load::StartVirtualPlayer(io, std::move(plan), report);
    }
    std::vector<std::thread> pool;
    // Counts from 1 because the main thread runs the context too: four threads means three here.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back([&] { io.run(); });
    }
    io.run();
    // After the joins no generator thread is left that could still add to the report.
    for (auto& t : pool) {
        t.join();
    }
    // Uses the measured time, since a run can end before or after the requested seconds.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (rate > 0) {
        std::printf(
            "%d virtual players paced at %.0f requests/s together (each every %.2f ms), "
            "latency from the intended send time\n",
            players, static_cast<double>(rate), interval.count() / 1e6);
    } else {
        std::printf("%d virtual players, closed loop without think time\n", players);
    }
    std::printf("%zu instance(s), %.1f s\n\n%s\n", endpoints.size(), elapsed,
                report.Table(elapsed).c_str());
    std::fflush(stdout);

    if (redisPort > 0) {
        const std::string port = std::to_string(redisPort);
        const std::string n = std::to_string(benchmarkRequests);
        std::printf("redis-benchmark on 127.0.0.1:%s (50 clients, no pipelining):\n", port.c_str());
        std::fflush(stdout);
        // redis-benchmark puts a random number below the -r value, 100000, in place of each
        // __rand_int__, which spreads the calls over many keys and members.
        const std::vector<std::string> base = {
            "redis-benchmark", "-h", "127.0.0.1", "-p", port, "-q", "-n", n, "-c", "50", "-r",
            "100000"};
        // The test's words follow the base options, so a test can override them: a later "-c 4"
        // replaces the "-c 50".
        auto with = [&](std::vector<std::string> words) {
            std::vector<std::string> args = base;
            args.insert(args.end(), words.begin(), words.end());
            return RunBenchmark(args);
        };
        with({"INCR", "bench:rl:__rand_int__"});
        // Fills the sorted set that the ZREVRANK test below looks members up in.
        with({"ZADD", "bench:lb", "__rand_int__", "p__rand_int__"});
        with({"ZREVRANK", "bench:lb", "p__rand_int__"});
        // The scripts run by their SHA-1, as the server runs them.
        RedisAddress address;
        address.port = redisPort;
        RedisConnection redis(address);
        const RedisScript& submit = Scripts::ScoreSubmit();
        const RedisScript& read = Scripts::BoardRead();
        try {
            // redis-benchmark sends EVALSHA as it stands, without the fallback to EVAL that
            // EvalThrough has, so both scripts must be in Redis's cache beforehand.
            redis.Command({"SCRIPT", "LOAD", submit.source});
            redis.Command({"SCRIPT", "LOAD", read.source});
        } catch (const RedisUnavailable& e) {
            std::cerr << "Redis: " << e.what() << "\n";
            return 1;
        }
        std::printf("(EVALSHA %.8s: the score submit script; EVALSHA %.8s: the board read)\n",
                    submit.sha1.c_str(), read.sha1.c_str());
        std::fflush(stdout);
        // The "3" says how many of the following words are keys; the rest are arguments. The
        // shared {b} is a hash tag, which keeps the keys in one slot on a Redis cluster.
        with({"EVALSHA", submit.sha1, "3", "bench:{b}", "bench:{b}:n", "bench:{b}:g",
              "p__rand_int__", "__rand_int__", "1780488000000", "player", "500", "1000000000",
              "1780400000000", "2419200"});
        with({"EVALSHA", read.sha1, "2", "bench:{b}", "bench:{b}:n", "p__rand_int__", "10"});
        // The server pipelines the calls of concurrent requests on one connection; this is
        // Redis's ceiling for the submit script so (16 a batch, 4 connections).
        std::printf("pipelined, 4 clients, 16 commands a batch:\n");
        std::fflush(stdout);
        // Repeats the submit test with the same keys and arguments, so its figure differs from the
        // earlier one only through clients and pipelining.
        with({"-c", "4", "-P", "16", "EVALSHA", submit.sha1, "3", "bench:{b}", "bench:{b}:n",
              "bench:{b}:g", "p__rand_int__", "__rand_int__", "1780488000000", "player", "500",
              "1000000000", "1780400000000", "2419200"});
    }
    // Any failed player request makes the exit code 1, so scripts can detect it; a refused target
    // gives 2 earlier.
    return report.Failures() > 0 ? 1 : 0;
}
