// json_body.h -- strict reading of request bodies: a JSON object, nested no deeper than a
// limit, whose fields have the types and bounds asked for. A failure names the field.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Bastion::Server {

// A client error: the HTTP status, a stable code and a message for the body.
struct ApiError : std::runtime_error {
    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
};

inline constexpr int kMaxJsonDepth = 16;

// Throws ApiError 400 "malformed_json" for anything but a JSON object.
nlohmann::json ParseJsonObject(std::string_view body);

// Field readers; they throw ApiError 400 "invalid_field".
std::string RequireString(const nlohmann::json& object, const char* field, std::size_t minBytes,
                          std::size_t maxBytes);
std::optional<std::string> OptionalString(const nlohmann::json& object, const char* field,
                                          std::size_t minBytes, std::size_t maxBytes);
std::int64_t RequireInteger(const nlohmann::json& object, const char* field, std::int64_t min,
                            std::int64_t max);
const nlohmann::json& RequireArray(const nlohmann::json& object, const char* field,
                                   std::size_t maxItems);
[[noreturn]] void InvalidField(const char* field, const std::string& why);

}  // namespace Bastion::Server
