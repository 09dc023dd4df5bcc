// json_writer.h -- builds one JSON object and writes it out; the counterpart of the reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::json {

class JsonWriter {
public:
    enum class KeyOrder {
        Sorted,     // members written in key order
        AsWritten,  // members written in the order they were set
    };

    explicit JsonWriter(KeyOrder order = KeyOrder::Sorted);
    JsonWriter(JsonWriter&&) noexcept;
    JsonWriter& operator=(JsonWriter&&) noexcept;
    ~JsonWriter();

    // Members of the top-level object; setting a key again replaces its value.
    void SetInt(std::string_view key, std::int64_t value);
    void SetNumber(std::string_view key, double value);
    void SetBool(std::string_view key, bool value);
    void SetString(std::string_view key, std::string_view value);
    // A copy of another writer's object (its key order is this writer's).
    void SetObject(std::string_view key, const JsonWriter& object);

    // indent < 0 writes one line. Invalid UTF-8 in a text throws unless replaceBadUtf8, which
    // writes U+FFFD in its place.
    std::string Dump(int indent = -1, bool replaceBadUtf8 = false) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::json
