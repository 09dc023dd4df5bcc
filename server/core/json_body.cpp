// json_body.cpp -- the depth is checked before parsing, so a hostile body of brackets costs one
// scan and no deep recursion.
#include "server/core/json_body.h"

namespace Bastion::Server {
namespace {

// Turns a request body into a checked JSON object and reads typed, bounded fields out of it.
// ParseJsonObject scans the nesting, then parses, then insists on an object; the field readers
// work on its result. Failures leave as an ApiError with status 400, those of single fields by way
// of InvalidField, which never returns, so the code after a check can count on it having held.
bool WithinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character as well, so an escaped quote does not end the
                // string and brackets after it stay uncounted.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

}  // namespace

void InvalidField(const char* field, const std::string& why) {
    throw ApiError(400, "invalid_field", std::string("field \"") + field + "\" " + why);
}

nlohmann::json ParseJsonObject(std::string_view body) {
    if (!WithinDepth(body, kMaxJsonDepth)) {
        throw ApiError(400, "malformed_json",
                       "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which becomes an
    // ApiError below.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        throw ApiError(400, "malformed_json", "the body is not valid JSON");
    }
    if (!value.is_object()) {
        throw ApiError(400, "malformed_json", "the body is not a JSON object");
    }
    return value;
}

std::optional<std::string> OptionalString(const nlohmann::json& object, const char* field,
                                          std::size_t minBytes, std::size_t maxBytes) {
    const auto it = object.find(field);
    // An explicit null counts as absent, so RequireString reports it as missing.
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        InvalidField(field, "must be a string");
    }
    const auto& text = it->get_ref<const std::string&>();
    // Sizes are UTF-8 bytes, not characters: "é" counts as two.
    if (text.size() < minBytes || text.size() > maxBytes) {
        InvalidField(field, "must hold " + std::to_string(minBytes) + " to " +
                                std::to_string(maxBytes) + " bytes");
    }
    return text;
}

std::string RequireString(const nlohmann::json& object, const char* field, std::size_t minBytes,
                          std::size_t maxBytes) {
    auto text = OptionalString(object, field, minBytes, maxBytes);
    if (!text) {
        InvalidField(field, "is missing");
    }
    return *text;
}

std::int64_t RequireInteger(const nlohmann::json& object, const char* field, std::int64_t min,
                            std::int64_t max) {
    const auto it = object.find(field);
    if (it == object.end()) {
        InvalidField(field, "is missing");
    }
    // 1.0 is stored as floating point and refused here, though its value is whole.
    if (!it->is_number_integer()) {
        InvalidField(field, "must be a whole number");
    }
    // Has to come before the signed read: 18446744073709551615 would turn into -1 there and could
    // pass a range that includes -1.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        InvalidField(field, "is out of range");
    }
    const auto value = it->get<std::int64_t>();
    if (value < min || value > max) {
        InvalidField(field, "must lie in " + std::to_string(min) + ".." + std::to_string(max));
    }
    return value;
}

// The returned reference points into `object`, which must outlive it.
const nlohmann::json& RequireArray(const nlohmann::json& object, const char* field,
                                   std::size_t maxItems) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_array()) {
        InvalidField(field, "must be an array");
    }
    if (it->size() > maxItems) {
        InvalidField(field, "holds more than " + std::to_string(maxItems) + " items");
    }
    return *it;
}

}  // namespace Bastion::Server
