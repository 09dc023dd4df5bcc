// server_app.cpp -- composition of one instance.
#include "server/app/server_app.h"

#include "server/api/api.h"
#include "server/core/key_file.h"

namespace Bastion::Server {

// Builds a server in a fixed order and holds it behind one pointer. Create() obtains the signing
// key, loads the game rules, assembles the parts and opens the listener, and any failure among
// these returns null with `error` set. Run() then serves on the caller's thread until Shutdown(),
// called from another thread, ends it.
std::filesystem::path DefaultDataFolder() {
    return BASTION_DEFAULT_DATA_DIR;
}

// Members are built in the order they are declared, and later ones use earlier ones: the pool
// reads `settings`, the API is given the pool, signer, rules and metrics, and the HTTP server
// calls the API. Destruction runs backwards, so the HTTP server goes first. The handler captures
// `this`, so a Parts object must stay at one address. The logger belongs to the caller and must
// outlive it.
struct ServerApp::Parts {
    Parts(ServerSettings s, Logger& l, std::string key, GameRules r)
        : settings(std::move(s)),
          logger(l),
          signer(std::move(key)),
          rules(std::move(r)),
          pool(settings.redis, settings.redis.connections),
          metrics(Api::RouteNames()),
          api(ApiContext{pool, signer, rules, logger, metrics, settings.clock, settings.api}),
          http(
              settings.http, [this](const HttpRequest& r) { return api.Handle(r); }, logger) {}

    ServerSettings settings;
    Logger& logger;
    TokenSigner signer;
    GameRules rules;
    RedisPool pool;
    Metrics metrics;
    Api api;
    HttpServer http;
};

std::unique_ptr<ServerApp> ServerApp::Create(ServerSettings settings, Logger& logger,
                                             std::string& error) {
    KeyFileResult key = LoadOrCreateKeyFile(settings.keyFile);
    if (key.key.empty()) {
        error = key.error;
        return nullptr;
    }
    if (key.created) {
        logger.Write(LogLevel::Info, "created a new signing key file",
                     {{"path", settings.keyFile.string()}});
    }
    const auto dataFolder = settings.dataFolder.empty() ? DefaultDataFolder() : settings.dataFolder;
    GameRules rules;
    try {
        rules = LoadGameRules(dataFolder);
    } catch (const std::exception& e) {
        error = "cannot read the game's data in " + dataFolder.string() + ": " + e.what();
        return nullptr;
    }
    // `settings` is moved away here, so later code must read it through `parts`.
    auto parts =
        std::make_unique<Parts>(std::move(settings), logger, std::move(key.key), std::move(rules));
    // Listening here and not in Run() lets a taken or bad address fail the start.
    if (!parts->http.Listen(error)) {
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<ServerApp>(new ServerApp(std::move(parts)));
}

ServerApp::ServerApp(std::unique_ptr<Parts> parts) : _parts(std::move(parts)) {}
// Defined here because unique_ptr needs the complete Parts type to delete it, and the header only
// declares it.
ServerApp::~ServerApp() = default;

int ServerApp::Port() const {
    return _parts->http.Port();
}

void ServerApp::Run() {
    _parts->logger.Write(
        LogLevel::Info, "listening",
        {{"address", _parts->settings.http.address},
         {"port", std::to_string(Port())},
         {"redis", _parts->settings.redis.host + ":" + std::to_string(_parts->settings.redis.port)},
         {"threads", std::to_string(_parts->settings.http.threads)}});
    _parts->http.Run();
    _parts->logger.Write(LogLevel::Info, "stopped");
}

void ServerApp::Shutdown() {
    _parts->logger.Write(LogLevel::Info, "shutting down: finishing requests in flight");
    _parts->http.Shutdown();
}

}  // namespace Bastion::Server
