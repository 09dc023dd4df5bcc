// redis_reply.h -- one Redis answer as an owned value; Redis errors are values, not throws.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Bastion::Server {

struct RedisReply {
    enum class Type { Nil, Integer, String, Status, Error, Array };
    Type type = Type::Nil;
    long long integer = 0;
    std::string str;  // the text of strings, statuses and errors
    std::vector<RedisReply> elements;

    bool IsError() const { return type == Type::Error; }
    bool IsNil() const { return type == Type::Nil; }
};

// Redis could not be reached or did not answer in time; the request gets a 503.
struct RedisUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A Redis command given as its words; binary-safe.
using RedisCommand = std::vector<std::string>;

// A Lua script run by its SHA-1, loaded on the first NOSCRIPT.
struct RedisScript {
    explicit RedisScript(std::string source);
    std::string source;
    std::string sha1;  // hex
};

}  // namespace Bastion::Server
