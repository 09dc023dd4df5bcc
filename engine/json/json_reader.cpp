// json_reader.cpp -- the reader over nlohmann/json; the only unit that parses JSON text.
#include "engine/json/json_reader.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace engine::json {
namespace {

using Json = nlohmann::json;

// Parses JSON text into a tree held by a document and gives out nodes, each a pointer into that
// tree plus its own copies of the file name and path. Parsing runs a tracker beside the parser,
// because a number refused part-way has no node yet to name it. Later the path grows as nodes are
// looked up, and the checked reads put it in the errors they throw. The object reader sits on top:
// it notes the keys asked for and its final check refuses the rest, so that check must come after
// the last read.
const Json& Value(const void* value) {
    return *static_cast<const Json*>(value);
}

std::string ShownPath(const std::string& path) {
    return path.empty() ? std::string("(top level)") : path;
}

// Follows the parser through the text, so a value it refuses part-way can be named.
class PathTracker {
public:
    // The stack has one frame per open object or array. For {"a": [1, 1e400]} the object pushes a
    // frame, the key names it a, the array pushes another and the value 1 moves its index to 1.
    // The parser then throws at 1e400 with the stack intact, and Path gives a[1].
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                _frames.push_back({false, {}, 0});
                break;
            case Json::parse_event_t::array_start:
                _frames.push_back({true, {}, 0});
                break;
            case Json::parse_event_t::key:
                _frames.back().key = parsed.get<std::string>();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                _frames.pop_back();
                // The closed container was itself a value of its parent, so the parent's index
                // moves on after the pop, not before.
                Advance();
                break;
            case Json::parse_event_t::value:
                Advance();
                break;
        }
        // Returning false would make the parser drop the value from the result.
        return true;
    }

    std::string Path() const {
        std::string path;
        for (const Frame& frame : _frames) {
            if (frame.array) {
                path += "[" + std::to_string(frame.index) + "]";
            } else if (!frame.key.empty()) {
                path += path.empty() ? frame.key : "." + frame.key;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        std::size_t index;
    };

    // An object's position is set by its next key event, so just arrays count. The stack is empty
    // here when the root itself has ended or is a plain value.
    void Advance() {
        if (!_frames.empty() && _frames.back().array)
            ++_frames.back().index;
    }

    std::vector<Frame> _frames;
};

}  // namespace

JsonError::JsonError(const std::string& file, const std::string& path, const std::string& problem)
    : std::runtime_error(file + ": " + ShownPath(path) + ": " + problem),
      _file(file),
      _path(path),
      _problem(problem) {}

// ---------------------------------------------------------------------------------------------
// [SECTION] Nodes

void JsonNode::Fail(const std::string& problem) const {
    throw JsonError(_file, _path, problem);
}

bool JsonNode::IsNull() const {
    return Value(_value).is_null();
}
bool JsonNode::IsBool() const {
    return Value(_value).is_boolean();
}
bool JsonNode::IsNumber() const {
    return Value(_value).is_number();
}
bool JsonNode::IsInteger() const {
    return Value(_value).is_number_integer();
}
bool JsonNode::IsUnsigned() const {
    return Value(_value).is_number_unsigned();
}
bool JsonNode::IsFloat() const {
    return Value(_value).is_number_float();
}
bool JsonNode::IsString() const {
    return Value(_value).is_string();
}
bool JsonNode::IsArray() const {
    return Value(_value).is_array();
}
bool JsonNode::IsObject() const {
    return Value(_value).is_object();
}

std::string JsonNode::TypeName() const {
    switch (Value(_value).type()) {
        case Json::value_t::null:
            return "nothing (null)";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        // Decimals get their own wording so that Int() on 2.5 says "expected an integer, found a
        // decimal number".
        case Json::value_t::number_float:
            return "a decimal number";
        default:
            return "a number";
    }
}

std::int32_t JsonNode::Int() const {
    // The parser types a number by its spelling: 5.0 and 5e0 are floats and are refused here,
    // though their value is whole.
    if (!IsInteger())
        Fail("expected an integer, found " + TypeName());
    auto v = AsInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        Fail("integer out of range");
    return static_cast<std::int32_t>(v);
}

float JsonNode::Float() const {
    // Integers pass as well, so a field written as 3 reads as 3.0.
    if (!IsNumber())
        Fail("expected a number, found " + TypeName());
    return AsFloat();
}

bool JsonNode::Bool() const {
    if (!IsBool())
        Fail("expected true or false, found " + TypeName());
    return AsBool();
}

std::string JsonNode::String() const {
    if (!IsString())
        Fail("expected a text, found " + TypeName());
    return AsString();
}

std::vector<JsonNode> JsonNode::Array() const {
    if (!IsArray())
        Fail("expected a list, found " + TypeName());
    std::vector<JsonNode> items;
    items.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i)
        items.push_back(At(i));
    return items;
}

// Converts without a check of its own: a text here throws the library's type error, which carries
// no file or path, and 2.7 silently becomes 2.
std::int64_t JsonNode::AsInt64() const {
    return Value(_value).get<std::int64_t>();
}
std::uint64_t JsonNode::AsUInt64() const {
    return Value(_value).get<std::uint64_t>();
}
double JsonNode::AsDouble() const {
    return Value(_value).get<double>();
}
float JsonNode::AsFloat() const {
    return Value(_value).get<float>();
}
bool JsonNode::AsBool() const {
    return Value(_value).get<bool>();
}
std::string JsonNode::AsString() const {
    return Value(_value).get<std::string>();
}

std::size_t JsonNode::Size() const {
    const Json& v = Value(_value);
    // The library counts a plain value as size 1, hence the test of the kind first.
    return v.is_array() || v.is_object() ? v.size() : 0;
}

// The index is not checked and must be below Size(). On an object, whose members Size() also
// counts, a numeric index throws the library's type error.
JsonNode JsonNode::At(std::size_t index) const {
    return JsonNode(&Value(_value)[index], _file, _path + "[" + std::to_string(index) + "]");
}

std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    const Json& v = Value(_value);
    if (!v.is_object())
        return std::nullopt;
    auto it = v.find(key);
    if (it == v.end())
        return std::nullopt;
    // A member set to null is still found; its node answers true to IsNull().
    return JsonNode(&*it, _file, Join(key));
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> members;
    const Json& v = Value(_value);
    if (!v.is_object())
        return members;
    for (auto it = v.begin(); it != v.end(); ++it)
        members.emplace_back(it.key(), JsonNode(&it.value(), _file, Join(it.key())));
    return members;
}

std::string JsonNode::Join(std::string_view key) const {
    // Builds the same form as PathTracker: "hp" under "units[2]" gives "units[2].hp", and under
    // the root just "hp".
    return _path.empty() ? std::string(key) : _path + "." + std::string(key);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Objects

JsonObject::JsonObject(const JsonNode& node) : _node(node) {
    // Checked up front, because Find() returns nothing for a non-object and each field would then
    // look merely absent.
    if (!node.IsObject())
        node.Fail("expected an object, found " + node.TypeName());
}

JsonNode JsonObject::Field(const std::string& key) {
    _read.insert(key);
    auto found = _node.Find(key);
    // There is no node for an absent field, so the error carries the object's path and names the
    // key in its text.
    if (!found)
        _node.Fail("missing field \"" + key + "\"");
    return *found;
}

std::optional<JsonNode> JsonObject::Optional(const std::string& key) {
    // Noted even when the key is absent. Has() does not note it, so a key tested through Has()
    // alone is still refused by Finish().
    _read.insert(key);
    return _node.Find(key);
}

std::int32_t JsonObject::Int(const std::string& key, std::int32_t def) {
    auto n = Optional(key);
    // The default covers an absent key only. A null is present, so it fails with "expected an
    // integer, found nothing (null)"; Float and Bool act alike.
    return n ? n->Int() : def;
}

float JsonObject::Float(const std::string& key, float def) {
    auto n = Optional(key);
    return n ? n->Float() : def;
}

bool JsonObject::Bool(const std::string& key, bool def) {
    auto n = Optional(key);
    return n ? n->Bool() : def;
}

std::string JsonObject::String(const std::string& key, const std::string& def) {
    auto n = Optional(key);
    // Unlike the numeric reads, a null text counts as absent and takes the default.
    return n && !n->IsNull() ? n->String() : def;
}

std::vector<std::string> JsonObject::Strings(const std::string& key) {
    std::vector<std::string> out;
    if (auto n = Optional(key)) {
        // An absent key gives an empty list, but null or a single text fails in Array(). A wrong
        // element is named by its index, as in "tags[1]".
        for (const JsonNode& item : n->Array())
            out.push_back(item.String());
    }
    return out;
}

// Looks at direct members only: a nested object needs its own JsonObject and its own Finish(). The
// first unread key in key order is the one reported.
void JsonObject::Finish() const {
    for (const auto& [key, value] : _node.Members()) {
        if (!key.empty() && key[0] == '_')
            continue;
        if (!_read.count(key))
            value.Fail("unknown field");
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Documents

struct JsonDocument::Impl {
    // Nodes point at this value or inside it. It lives on the heap behind the unique_ptr, so
    // moving the document leaves its nodes valid.
    Json value;
    std::string file;
};

JsonDocument::JsonDocument(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
// Defaulted here, where Impl is complete, since unique_ptr must see the whole type to delete it.
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    // Declared outside the try so that the handlers can still ask it where the parser stopped.
    PathTracker tracker;
    try {
        impl->value = Json::parse(text, [&tracker](int, Json::parse_event_t event, Json& parsed) {
            return tracker.OnEvent(event, parsed);
        });
    } catch (const Json::parse_error& e) {
        // No field is named for broken syntax; the parser's message gives the position in the
        // text.
        throw JsonError(file, "", std::string("not valid JSON: ") + e.what());
    } catch (const Json::out_of_range& e) {
        // 1e400 and the like: the text is JSON, the number does not fit a double.
        throw JsonError(file, tracker.Path(), std::string("number out of range: ") + e.what());
    } catch (const Json::exception& e) {
        throw JsonError(file, tracker.Path(), std::string("cannot be read: ") + e.what());
    }
    return JsonDocument(std::move(impl));
}

std::optional<JsonDocument> JsonDocument::TryParse(std::string_view text, const std::string& file,
                                                   std::string* parserMessage) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    try {
        // Runs without the tracker, so a number too large for a double also ends as nothing, with
        // no path.
        impl->value = Json::parse(text);
    } catch (const Json::exception& e) {
        if (parserMessage)
            *parserMessage = e.what();
        return std::nullopt;
    }
    return JsonDocument(std::move(impl));
}

JsonNode JsonDocument::Root() const {
    return JsonNode(&_impl->value, _impl->file, "");
}

}  // namespace engine::json
