// json_reader.h -- typed reads of JSON that know where they are, so every error names the file
// and the field. The parser stays in the .cpp; this header is cheap to include.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::json {

// "file: path: problem"; the path is "(top level)" for the document itself.
class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& file, const std::string& path, const std::string& problem);

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _file;
    std::string _path;
    std::string _problem;
};

// A view of one value inside a JsonDocument, which must outlive it. The checked reads (Int,
// String, Array...) throw JsonError; the As* reads assume the type was checked first.
class JsonNode {
public:
    [[noreturn]] void Fail(const std::string& problem) const;

    const std::string& Path() const { return _path; }
    const std::string& File() const { return _file; }

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;   // signed or unsigned, no fraction or exponent in the text
    bool IsUnsigned() const;  // an integer too large for, or written without, a sign
    bool IsFloat() const;     // written with a fraction or an exponent
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;
    // "a text", "a list", ... for messages.
    std::string TypeName() const;

    std::int32_t Int() const;
    float Float() const;
    bool Bool() const;
    std::string String() const;
    std::vector<JsonNode> Array() const;

    std::int64_t AsInt64() const;
    std::uint64_t AsUInt64() const;
    double AsDouble() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;

    // Elements of a list or members of an object; 0 for anything else.
    std::size_t Size() const;
    JsonNode At(std::size_t index) const;
    // A member of an object; nothing when absent or when this is not an object.
    std::optional<JsonNode> Find(std::string_view key) const;
    // An object's members in key order; empty for anything else.
    std::vector<std::pair<std::string, JsonNode>> Members() const;

private:
    friend class JsonDocument;
    JsonNode(const void* value, std::string file, std::string path)
        : _value(value), _file(std::move(file)), _path(std::move(path)) {}
    std::string Join(std::string_view key) const;

    const void* _value;  // the parser's value, owned by the document
    std::string _file;
    std::string _path;
};

// Reads the fields of one object and refuses the ones nobody asked for (typing mistakes).
// Keys starting with "_" are comments and are skipped.
class JsonObject {
public:
    explicit JsonObject(const JsonNode& node);

    const JsonNode& Node() const { return _node; }
    [[noreturn]] void Fail(const std::string& problem) const { _node.Fail(problem); }

    bool Has(const std::string& key) const { return _node.Find(key).has_value(); }

    JsonNode Field(const std::string& key);
    std::optional<JsonNode> Optional(const std::string& key);

    std::int32_t Int(const std::string& key, std::int32_t def);
    float Float(const std::string& key, float def);
    bool Bool(const std::string& key, bool def);
    std::string String(const std::string& key, const std::string& def = {});
    std::vector<std::string> Strings(const std::string& key);

    // Call when every field has been read.
    void Finish() const;

private:
    JsonNode _node;
    std::set<std::string> _read;
};

// One parsed text. Nodes taken from it point into it: keep it alive while they are used.
class JsonDocument {
public:
    // Throws JsonError: "(top level): not valid JSON: ..." for bad text, and the field's path
    // for a number too large to hold.
    static JsonDocument Parse(std::string_view text, const std::string& file);
    // Nothing for bad text; parserMessage (when given) gets the parser's own words.
    static std::optional<JsonDocument> TryParse(std::string_view text, const std::string& file,
                                                std::string* parserMessage = nullptr);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    JsonNode Root() const;

private:
    struct Impl;
    explicit JsonDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::json
