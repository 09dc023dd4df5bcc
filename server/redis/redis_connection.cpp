// redis_connection.cpp -- hiredis's blocking API with socket time-outs.
#include "server/redis/redis_connection.h"

#include <hiredis.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/time.h>

#include <string>

#include "server/core/crypto.h"

namespace Bastion::Server {
namespace {

// Sends Redis commands over one blocking socket and turns hiredis's answers into owned RedisReply
// values. Command and Eval both end in the span form of Pipeline, which connects if needed,
// buffers the commands, then reads one reply for each in order. A transport failure goes through
// Fail, which drops the context, starts the fail-fast window and throws; an error reply from Redis
// comes back as a value. The context and failure fields have no lock, so one thread at a time may
// use a connection.
timeval ToTimeval(int ms) {
    timeval tv{};
    tv.tv_sec = ms / 1000;
    // tv_usec holds only the part below a second: 1250 ms becomes 1 s and 250000 us.
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

// Copies the reply, nested arrays by recursion, so nothing in the result points into hiredis's
// memory and the caller may free r afterwards. Reply types without a case here come out as Nil.
RedisReply Convert(const redisReply* r) {
    RedisReply out;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
            out.type = RedisReply::Type::String;
            // Assigning with the length keeps zero bytes inside a value.
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Status;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            out.elements.reserve(r->elements);
            for (std::size_t i = 0; i < r->elements; ++i) {
                out.elements.push_back(Convert(r->element[i]));
            }
            break;
        default:
            out.type = RedisReply::Type::Nil;
    }
    return out;
}

struct ReplyFree {
    void operator()(void* reply) const { freeReplyObject(reply); }
};

// Only adds the command to hiredis's output buffer; nothing is sent until a reply is asked for.
// hiredis formats the words during the call, so the pointer arrays may die on return.
void Append(redisContext* context, const RedisCommand& words) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    argv.reserve(words.size());
    lengths.reserve(words.size());
    for (const std::string& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
    }
    redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data());
}

}  // namespace

RedisScript::RedisScript(std::string text) : source(std::move(text)) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    // Hashes the member, because text has already been moved from. The digest must cover the exact
    // bytes that EVAL sends, or EVALSHA would never find the cached script.
    SHA1(reinterpret_cast<const unsigned char*>(source.data()), source.size(), digest);
    sha1 = Crypto::Hex(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

RedisConnection::RedisConnection(RedisAddress address) : _address(std::move(address)) {}

RedisConnection::~RedisConnection() {
    Drop();
}

void RedisConnection::Drop() {
    if (_context != nullptr) {
        redisFree(_context);
        _context = nullptr;
    }
}

void RedisConnection::Fail(const char* what) {
    std::string message = std::string(what);
    // The context can be null here when hiredis could not allocate one. Its error text lives
    // inside it, so it is copied before Drop frees it.
    if (_context != nullptr && _context->err != 0) {
        message += ": ";
        message += _context->errstr;
    }
    Drop();
    // Opens the window in which EnsureConnected refuses at once; a lost or late reply opens it
    // just as a failed connect does.
    _failedBefore = true;
    _lastFailure = std::chrono::steady_clock::now();
    throw RedisUnavailable(message);
}

// Redis never speaks unasked, so a readable idle socket means the peer has closed it (a
// restart): reconnect before sending rather than fail the request that happens to come next.
static bool PeerClosed(int fd) {
    pollfd entry{fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
    // The zero time-out makes this a check without waiting. It holds only between pipelines, when
    // no reply is outstanding; otherwise an ordinary answer would look like a close.
    return ::poll(&entry, 1, 0) > 0;
}

void RedisConnection::EnsureConnected() {
    // This drop does not count as a failure, so the reconnect below happens at once.
    if (_context != nullptr && PeerClosed(_context->fd)) {
        Drop();
    }
    if (_context != nullptr) {
        return;
    }
    // With the default 100 ms, a call 60 ms after a failure throws here, while one at 100 ms tries
    // to connect again.
    if (_failedBefore && std::chrono::steady_clock::now() - _lastFailure <
                             std::chrono::milliseconds(_address.retryAfterFailureMs)) {
        throw RedisUnavailable("Redis was unreachable a moment ago");
    }
    _context = redisConnectWithTimeout(_address.host.c_str(), _address.port,
                                       ToTimeval(_address.connectTimeoutMs));
    // hiredis reports most connect errors in a non-null context, which Fail still has to free.
    if (_context == nullptr || _context->err != 0) {
        Fail("cannot connect to Redis");
    }
    // The limit applies to each socket wait, not to a pipeline as a whole.
    if (redisSetTimeout(_context, ToTimeval(_address.commandTimeoutMs)) != REDIS_OK) {
        Fail("cannot set the Redis time-out");
    }
    redisEnableKeepAlive(_context);
    _failedBefore = false;
}

RedisReply RedisConnection::Command(const RedisCommand& words) {
    auto replies = Pipeline({words});
    // Pipeline returns one reply per command, so front() exists.
    return std::move(replies.front());
}

std::vector<RedisReply> RedisConnection::Pipeline(const std::vector<RedisCommand>& commands) {
    std::vector<const RedisCommand*> words;
    words.reserve(commands.size());
    for (const RedisCommand& command : commands) {
        words.push_back(&command);
    }
    return Pipeline(words);
}

std::vector<RedisReply> RedisConnection::Pipeline(std::span<const RedisCommand* const> commands) {
    EnsureConnected();
    for (const RedisCommand* words : commands) {
        Append(_context, *words);
    }
    std::vector<RedisReply> replies;
    replies.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        // The first call writes out the whole buffer before it reads. On failure the connection is
        // dropped, since replies still on the way would otherwise be taken for answers to later
        // commands.
        if (redisGetReply(_context, &raw) != REDIS_OK || raw == nullptr) {
            Fail("Redis did not answer");
        }
        // Owns the raw reply, so it is freed even if Convert throws.
        std::unique_ptr<void, ReplyFree> reply(raw);
        replies.push_back(Convert(static_cast<redisReply*>(raw)));
    }
    return replies;
}

RedisReply RedisConnection::Eval(const RedisScript& script, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& args) {
    return EvalThrough([this](const RedisCommand& words) { return Command(words); }, script, keys,
                       args);
}

}  // namespace Bastion::Server
