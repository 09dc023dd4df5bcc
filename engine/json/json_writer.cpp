// json_writer.cpp -- the writer over nlohmann/json, so the number format is the reader's.
#include "engine/json/json_writer.h"

#include <nlohmann/json.hpp>
#include <type_traits>
#include <variant>

namespace engine::json {

// Builds one JSON object in either of two library types, sorted or insertion-ordered, chosen once
// by the constructor. The setters and the final dump go through a visit, so the same code serves
// both. Nesting copies another writer's object, converting it when the two orders differ.
struct JsonWriter::Impl {
    std::variant<nlohmann::json, nlohmann::ordered_json> value;

    template <typename F>
    void Visit(F&& f) {
        std::visit(f, value);
    }
};

JsonWriter::JsonWriter(KeyOrder order) : _impl(std::make_unique<Impl>()) {
    if (order == KeyOrder::Sorted)
        _impl->value = nlohmann::json::object();
    else
        _impl->value = nlohmann::ordered_json::object();
}

JsonWriter::JsonWriter(JsonWriter&&) noexcept = default;
JsonWriter& JsonWriter::operator=(JsonWriter&&) noexcept = default;
JsonWriter::~JsonWriter() = default;

void JsonWriter::SetInt(std::string_view key, std::int64_t value) {
    // In as-written order, setting an existing key overwrites it in place, so it keeps its first
    // position.
    _impl->Visit([&](auto& j) { j[std::string(key)] = value; });
}

void JsonWriter::SetNumber(std::string_view key, double value) {
    // The value stays a float: 5.0 is written as 5.0, which the reader's Int() refuses. NaN and
    // infinity are written as null.
    _impl->Visit([&](auto& j) { j[std::string(key)] = value; });
}

void JsonWriter::SetBool(std::string_view key, bool value) {
    _impl->Visit([&](auto& j) { j[std::string(key)] = value; });
}

void JsonWriter::SetString(std::string_view key, std::string_view value) {
    _impl->Visit([&](auto& j) { j[std::string(key)] = std::string(value); });
}

void JsonWriter::SetObject(std::string_view key, const JsonWriter& object) {
    _impl->Visit([&](auto& j) {
        using Json = std::decay_t<decltype(j)>;
        std::visit(
            [&](const auto& other) {
                // With equal orders this is a plain copy. Otherwise dump() runs in strict mode, so
                // invalid UTF-8 in the other object throws here and not at the final Dump.
                if constexpr (std::is_same_v<std::decay_t<decltype(other)>, Json>) {
                    j[std::string(key)] = other;
                } else {
                    // Through text, so the copy takes this writer's key order.
                    j[std::string(key)] = Json::parse(other.dump());
                }
            },
            object._impl->value);
    });
}

std::string JsonWriter::Dump(int indent, bool replaceBadUtf8) const {
    // Both library types share this enum, so one handler fits either alternative.
    const auto handler = replaceBadUtf8 ? nlohmann::json::error_handler_t::replace
                                        : nlohmann::json::error_handler_t::strict;
    return std::visit([&](const auto& j) { return j.dump(indent, ' ', false, handler); },
                      _impl->value);
}

}  // namespace engine::json
