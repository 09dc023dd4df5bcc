// main.cpp -- bastion-server: serves the API (the default), uploads a remote configuration
// document, or drains analytics events to daily files.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/cli/command_line.h"
#include "server/api/config_store.h"
#include "server/app/analytics_drain.h"
#include "server/app/server_app.h"

namespace {

using namespace Bastion::Server;

// Settings are gathered in layers: built-in defaults, then environment variables, which count as
// unset when empty, then the command line, which is parsed over both. After the addresses are
// split and the store key is read, control goes one of three ways: store a configuration document,
// drain analytics, or run the server. The last two block the stop signals before they start a
// thread, and leave one waiting thread to turn a signal into an orderly stop. Exit code 2 stands
// for a bad address or store key file, 1 for a failure in the work itself.
std::string Env(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// "host:port"; the port alone means loopback.
bool SplitAddress(const std::string& text, std::string& host, int& port) {
    // The last colon splits the text, so an IPv6 host may hold colons of its own: "[::1]:8080"
    // gives host "[::1]", stripped to "::1" below, and port 8080.
    const auto colon = text.rfind(':');
    const std::string portText = colon == std::string::npos ? text : text.substr(colon + 1);
    host = colon == std::string::npos ? "127.0.0.1" : text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    char* end = nullptr;
    const long value = std::strtol(portText.c_str(), &end, 10);
    // `end` must have reached the terminator, so "80x" fails, and so does "host:" with its empty
    // port. Zero is accepted, and a number too large for long is clamped by strtol and fails the
    // range check. On failure `host` may already have changed, but `port` has not.
    if (portText.empty() || *end != '\0' || value < 0 || value > 65535 || host.empty()) {
        return false;
    }
    port = static_cast<int>(value);
    return true;
}

// Text that matches none of the three names, "info" among them, gives Info.
LogLevel ParseLevel(const std::string& text) {
    if (text == "debug")
        return LogLevel::Debug;
    if (text == "warning")
        return LogLevel::Warning;
    if (text == "error")
        return LogLevel::Error;
    return LogLevel::Info;
}

// SIGTERM and SIGINT go to one waiting thread, never to the workers.
sigset_t BlockStopSignals() {
    // Blocking keeps the default action of these signals from ending the process, and a blocked
    // signal stays pending until sigwait() takes it. New threads inherit the mask of the thread
    // that creates them, so this must run before the first one starts. The returned set is the one
    // to wait on.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

}  // namespace

int main(int argc, char** argv) {
    // These values are the defaults for the options below, so an option given on the command line
    // wins over its environment variable.
    std::string listen = Env("BASTION_LISTEN", "127.0.0.1:8080");
    std::string redis = Env("BASTION_REDIS", "127.0.0.1:6379");
    std::string keyFile = Env("BASTION_KEY_FILE", "bastion-server.key");
    std::string storeKeyFile = Env("BASTION_STORE_KEY_FILE", "");
    std::string logLevel = Env("BASTION_LOG_LEVEL", "info");
    std::string dataFolder = Env("BASTION_DATA_DIR", "");
    ServerSettings settings;
    settings.api.packageName = Env("BASTION_PACKAGE_NAME", "");
    bool trustForwarded = false;
    // The option counts in KiB and the setting in bytes, so the value is divided here and
    // multiplied back after parsing; the upper limit of 16384 KiB comes to 16777216 bytes.
    int maxBodyKiB = static_cast<int>(settings.http.maxBodyBytes / 1024);

    engine::cli::CommandLine cli(
        "The online server of Bounce Bastion: accounts, cloud saves, weekly "
        "leaderboards, remote configuration, analytics and receipts, "
        "with all state in Redis.",
        "bastion-server");
    cli.AddOption("--listen", listen, "address:port to serve on (env BASTION_LISTEN)");
    cli.AddOption("--redis", redis, "Redis host:port (env BASTION_REDIS)");
    cli.AddOption("--key-file", keyFile,
                  "token-signing key, owner-only; created when absent (env BASTION_KEY_FILE)");
    cli.AddOption("--data-dir", dataFolder,
                  "the game's designer data: names and score limits (env BASTION_DATA_DIR; "
                  "default " +
                      DefaultDataFolder().string() + ")");
    // Options bound straight to `settings` need no copying after the parse; the ones held in local
    // variables are converted or checked first.
    cli.AddOption("--threads", settings.http.threads,
                  "worker threads; each waits while its Redis call is out")
        .Range(1, 256);
    cli.AddOption("--token-lifetime", settings.api.tokenLifetimeSeconds,
                  "session token lifetime, s")
        .Range(60, 7 * 86400);
    cli.AddOption("--rate-player", settings.api.playerRequestsPerMinute,
                  "requests a player may make a minute (0: no limit)")
        .NonNegative();
    cli.AddOption("--rate-address", settings.api.addressRequestsPerMinute,
                  "sign-ins and configuration fetches an address may make a minute (0: no limit)")
        .NonNegative();
    cli.AddFlag("--trust-forwarded-for", trustForwarded,
                "take the client address from X-Forwarded-For (behind a proxy only)");
    cli.AddOption("--max-body-kib", maxBodyKiB, "largest request body, KiB").Range(1, 16384);
    cli.AddOption("--board-retention-weeks", settings.api.boardRetentionWeeks,
                  "weeks a board is kept after its week ends")
        .Range(1, 520);
    cli.AddOption("--redis-timeout-ms", settings.redis.commandTimeoutMs, "Redis answer time-out")
        .Range(10, 60000);
    cli.AddOption("--redis-connections", settings.redis.connections,
                  "Redis connections; each sends the calls of all workers as pipelines")
        .Range(1, 64);
    cli.AddOption("--store-key-file", storeKeyFile,
                  "the store's receipt-signing public key (PEM or base64 DER) "
                  "(env BASTION_STORE_KEY_FILE)");
    cli.AddOption("--package-name", settings.api.packageName,
                  "receipts must name this application (env BASTION_PACKAGE_NAME)");
    cli.AddOption("--log-level", logLevel, "debug, info, warning or error (env BASTION_LOG_LEVEL)")
        .OneOf(std::vector<std::string>{"debug", "info", "warning", "error"});

    std::string environment = "production";
    std::filesystem::path document;
    auto& putConfig = cli.AddSubcommand(
        "put-config", "store FILE as the remote configuration of an environment and exit");
    putConfig.AddOption("--environment", environment, "environment name");
    putConfig.AddOption("file", document, "a JSON object of keys to values")
        .Required()
        .ExistingFile();

    std::filesystem::path outFolder = "analytics";
    bool once = false;
    auto& drain = cli.AddSubcommand("drain-analytics",
                                    "move analytics events from Redis into daily JSON-lines files");
    drain.AddOption("--out", outFolder, "folder of the events-YYYY-MM-DD.jsonl files");
    drain.AddFlag("--once", once, "stop when the stream is empty");

    // A value here is the exit code to end with at once; without one, the parsed options are ready
    // for use.
    if (const auto exit = cli.Parse(argc, argv)) {
        return *exit;
    }
    Logger logger(ParseLevel(logLevel));
    // Both addresses are checked before the subcommands are looked at, so a malformed --listen
    // also stops put-config and drain-analytics, which do not listen.
    if (!SplitAddress(listen, settings.http.address, settings.http.port)) {
        std::cerr << "--listen wants address:port, got " << listen << "\n";
        return 2;
    }
    if (!SplitAddress(redis, settings.redis.host, settings.redis.port)) {
        std::cerr << "--redis wants host:port, got " << redis << "\n";
        return 2;
    }
    settings.keyFile = keyFile;
    settings.dataFolder = dataFolder;
    settings.api.trustForwardedFor = trustForwarded;
    settings.http.maxBodyBytes = static_cast<std::size_t>(maxBodyKiB) * 1024;
    if (!storeKeyFile.empty()) {
        std::ifstream in(storeKeyFile);
        std::stringstream text;
        text << in.rdbuf();
        // A file that could not be opened leaves `in` failed, so a wrong path stops the start
        // instead of passing an empty key on.
        if (!in) {
            std::cerr << "cannot read the store key file " << storeKeyFile << "\n";
            return 2;
        }
        settings.api.storePublicKey = text.str();
    }

    // This branch comes before the signals are blocked, so Ctrl-C still ends an upload in the
    // usual way.
    if (putConfig.Parsed()) {
        std::ifstream in(document);
        std::stringstream text;
        text << in.rdbuf();
        RedisConnection connection(settings.redis);
        std::string etag;
        std::string error;
        try {
            // A false result is a refused document, with the reason in `error`; an unreachable
            // Redis arrives as an exception instead. Both end with code 1, but the messages tell
            // them apart.
            if (!PutConfigDocument(connection, environment, text.str(), etag, error)) {
                std::cerr << document.string() << ": " << error << "\n";
                return 1;
            }
        } catch (const RedisUnavailable& e) {
            std::cerr << "Redis: " << e.what() << "\n";
            return 1;
        }
        std::cout << "stored the configuration of " << environment << " with ETag " << etag << "\n";
        return 0;
    }

    // From here on a stop signal has an effect only through a thread in sigwait(), so both
    // branches below start one.
    const sigset_t stopSignals = BlockStopSignals();
    if (drain.Parsed()) {
        std::atomic<bool> stop{false};
        // The waiter only sets the flag; the drain looks at it between batches, so a batch in
        // progress is still written and acknowledged.
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            stop = true;
        });
        RedisConnection connection(settings.redis);
        const DrainResult result = DrainAnalytics(connection, outFolder, once, stop, logger);
        logger.Write(LogLevel::Info, "analytics drained",
                     {{"events", std::to_string(result.events)}});
        if (waiter.joinable()) {
            // When the drain ended by itself, the waiter still sits in sigwait() and join() would
            // hang. SIGTERM sent to that thread wakes it; being blocked, the signal is taken by
            // sigwait() and does not end the process.
            if (!stop) {
                pthread_kill(waiter.native_handle(), SIGTERM);
            }
            waiter.join();
        }
        // The count is logged before this check, so a failed drain still reports the events it had
        // moved.
        if (!result.error.empty()) {
            logger.Write(LogLevel::Error, "analytics drain failed", {{"error", result.error}});
            return 1;
        }
        return 0;
    }

    std::string error;
    auto app = ServerApp::Create(settings, logger, error);
    if (!app) {
        logger.Write(LogLevel::Error, "cannot start", {{"error", error}});
        return 1;
    }
    // Run() keeps the main thread busy, so the shutdown has to be called from this one.
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (signal != 0) {
            app->Shutdown();
        }
    });
    app->Run();
    waiter.detach();  // it ends with the process
    return 0;
}
