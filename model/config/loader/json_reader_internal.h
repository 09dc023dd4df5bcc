// json_reader_internal.h -- typed reads of designer JSON that know where they are, so every
// error names the file and the field. Private to the loader.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/config/loader/designer_data.h"

namespace Ombrel::Model::detail {

// Wraps a parsed JSON tree so that a typed read either returns a checked C++ value or throws
// DesignerDataError with the file, the path and the problem. Array and JsonObject hand out child
// nodes whose path extends the parent's: waves, then waves[2], then waves[2].gold. JsonObject also
// records the keys it was asked for, and Finish compares them with the keys present, so it must
// run after the last read. Nodes only point into the tree, which must outlive them.
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string path)
        : _value(&value), _file(std::move(file)), _path(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw DesignerDataError(
            _file + ": " + (_path.empty() ? std::string("(top level)") : _path) + ": " + problem);
    }

    const std::string& Path() const { return _path; }
    bool IsNull() const { return _value->is_null(); }
    bool IsObject() const { return _value->is_object(); }
    bool IsString() const { return _value->is_string(); }
    bool IsNumber() const { return _value->is_number(); }

    // A value written as 3.0 is refused too, because the parser stores it as a floating-point
    // number.
    std::int32_t Int() const {
        if (!_value->is_number_integer())
            Fail("expected an integer, found " + TypeName());
        auto v = _value->get<std::int64_t>();
        // The check runs on the 64-bit value before narrowing: 3000000000 is refused here, where a
        // direct cast would turn it into -1294967296.
        if (v < INT32_MIN || v > INT32_MAX)
            Fail("integer out of range");
        return static_cast<std::int32_t>(v);
    }
    // Integers are accepted as well, so 2 reads as 2.0.
    float Float() const {
        if (!_value->is_number())
            Fail("expected a number, found " + TypeName());
        return _value->get<float>();
    }
    bool Bool() const {
        if (!_value->is_boolean())
            Fail("expected true or false, found " + TypeName());
        return _value->get<bool>();
    }
    std::string String() const {
        if (!_value->is_string())
            Fail("expected a text, found " + TypeName());
        return _value->get<std::string>();
    }
    std::vector<JsonNode> Array() const {
        if (!_value->is_array())
            Fail("expected a list, found " + TypeName());
        std::vector<JsonNode> items;
        for (std::size_t i = 0; i < _value->size(); ++i) {
            // The item points at the element inside the original array; only the file name and
            // path are copied.
            items.emplace_back((*_value)[i], _file, _path + "[" + std::to_string(i) + "]");
        }
        return items;
    }

    std::string TypeName() const {
        switch (_value->type()) {
            case nlohmann::json::value_t::null:
                return "nothing (null)";
            case nlohmann::json::value_t::boolean:
                return "true/false";
            case nlohmann::json::value_t::string:
                return "a text";
            case nlohmann::json::value_t::array:
                return "a list";
            case nlohmann::json::value_t::object:
                return "an object";
            case nlohmann::json::value_t::number_float:
                return "a decimal number";
            default:
                return "a number";
        }
    }

    const nlohmann::json& Raw() const { return *_value; }
    const std::string& File() const { return _file; }

private:
    const nlohmann::json* _value;
    std::string _file;
    std::string _path;
};

// Reads the fields of one object and refuses the ones nobody asked for (typing mistakes).
// Keys starting with "_" are designer comments and are skipped.
class JsonObject {
public:
    explicit JsonObject(const JsonNode& node) : _node(node) {
        if (!node.IsObject())
            node.Fail("expected an object, found " + node.TypeName());
    }

    const JsonNode& Node() const { return _node; }
    [[noreturn]] void Fail(const std::string& problem) const { _node.Fail(problem); }

    // Does not record the key, so a field that is only tested here is still reported by Finish.
    bool Has(const std::string& key) const { return _node.Raw().contains(key); }

    JsonNode Field(const std::string& key) {
        _read.insert(key);
        auto it = _node.Raw().find(key);
        if (it == _node.Raw().end())
            _node.Fail("missing field \"" + key + "\"");
        return JsonNode(*it, _node.File(), Join(key));
    }
    std::optional<JsonNode> Optional(const std::string& key) {
        // Recorded whether or not the field exists; asking for an optional field is what makes
        // Finish accept it.
        _read.insert(key);
        auto it = _node.Raw().find(key);
        if (it == _node.Raw().end())
            return std::nullopt;
        return JsonNode(*it, _node.File(), Join(key));
    }

    // The default stands in only for an absent field: an explicit null reaches JsonNode::Int and
    // fails. Float and Bool behave alike.
    std::int32_t Int(const std::string& key, std::int32_t def) {
        auto n = Optional(key);
        return n ? n->Int() : def;
    }
    float Float(const std::string& key, float def) {
        auto n = Optional(key);
        return n ? n->Float() : def;
    }
    bool Bool(const std::string& key, bool def) {
        auto n = Optional(key);
        return n ? n->Bool() : def;
    }
    // Unlike the numeric reads, null counts as absent here and gives the default, while an empty
    // text is returned as it is.
    std::string String(const std::string& key, const std::string& def = {}) {
        auto n = Optional(key);
        return n && !n->IsNull() ? n->String() : def;
    }
    // An absent field gives an empty list, but null or a single text fails. A wrong item is
    // reported with its index, such as tags[1].
    std::vector<std::string> Strings(const std::string& key) {
        std::vector<std::string> out;
        if (auto n = Optional(key)) {
            for (const JsonNode& item : n->Array())
                out.push_back(item.String());
        }
        return out;
    }

    // Call when every field has been read.
    void Finish() const {
        for (auto it = _node.Raw().begin(); it != _node.Raw().end(); ++it) {
            if (!it.key().empty() && it.key()[0] == '_')
                continue;
            // Stops at the first key that was not asked for; the error carries that field's own
            // path, not the object's.
            if (!_read.count(it.key())) {
                JsonNode(it.value(), _node.File(), Join(it.key())).Fail("unknown field");
            }
        }
    }

private:
    std::string Join(const std::string& key) const {
        return _node.Path().empty() ? key : _node.Path() + "." + key;
    }

    JsonNode _node;
    std::set<std::string> _read;
};

}  // namespace Ombrel::Model::detail
