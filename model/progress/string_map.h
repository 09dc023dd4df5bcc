// string_map.h -- the save's dictionaries: string keys, insertion order, stable value addresses.
//
// Enumeration follows insertion order (a removed key that comes back goes to the end). Values
// live on the heap, so a reference from Find or GetOrAdd stays valid until that key is removed.
// Besides the entries the map keeps the two counters the runtime's dictionary writes into the
// save ("Version", "HashSize") so that files round-trip with the same header values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ombrel::Model::SaveFile {

template <typename V>
class StringMap {
public:
    struct Entry {
        std::string key;
        std::unique_ptr<V> value;
    };

    // Iterates (key, value) pairs in insertion order.
    template <bool Const>
    class Iterator {
    public:
        using Inner = std::conditional_t<Const, typename std::vector<Entry>::const_iterator,
                                         typename std::vector<Entry>::iterator>;
        using ValueRef = std::conditional_t<Const, const V&, V&>;
        explicit Iterator(Inner it) : _it(it) {}
        std::pair<const std::string&, ValueRef> operator*() const {
            return {_it->key, *_it->value};
        }
        Iterator& operator++() {
            ++_it;
            return *this;
        }
        bool operator==(const Iterator& other) const { return _it == other._it; }

    private:
        Inner _it;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    StringMap() = default;
    StringMap(const StringMap& other) { *this = other; }
    StringMap& operator=(const StringMap& other) {
        if (this == &other)
            return *this;
        _entries.clear();
        _index.clear();
        for (const auto& e : other._entries)
            Insert(e.key, *e.value);
        _version = other._version;
        _hashSize = other._hashSize;
        return *this;
    }
    StringMap(StringMap&&) noexcept = default;
    StringMap& operator=(StringMap&&) noexcept = default;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    bool Contains(std::string_view key) const {
        return _index.find(std::string(key)) != _index.end();
    }

    V* Find(std::string_view key) {
        auto it = _index.find(std::string(key));
        return it == _index.end() ? nullptr : _entries[it->second].value.get();
    }
    const V* Find(std::string_view key) const {
        auto it = _index.find(std::string(key));
        return it == _index.end() ? nullptr : _entries[it->second].value.get();
    }

    // Adds `value` under `key` when the key is new; returns false (and changes nothing) otherwise.
    bool Add(std::string_view key, V value) {
        if (Contains(key))
            return false;
        Insert(std::string(key), std::move(value));
        ++_version;
        return true;
    }
    // The value under `key`, added with `make()` first when missing.
    template <typename Make>
    V& GetOrAdd(std::string_view key, Make make) {
        if (V* found = Find(key))
            return *found;
        Add(key, make());
        return *_entries.back().value;
    }
    // Sets the value under `key`, adding the key when missing.
    void Set(std::string_view key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            ++_version;
            return;
        }
        Add(key, std::move(value));
    }
    // Removes `key`; absent is not an error. Returns whether something was removed.
    bool Remove(std::string_view key) {
        auto it = _index.find(std::string(key));
        if (it == _index.end())
            return false;
        std::size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < _entries.size(); ++i)
            _index[_entries[i].key] = i;
        ++_version;
        return true;
    }

    iterator begin() { return iterator(_entries.begin()); }
    iterator end() { return iterator(_entries.end()); }
    const_iterator begin() const { return const_iterator(_entries.begin()); }
    const_iterator end() const { return const_iterator(_entries.end()); }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(_entries.size());
        for (const auto& e : _entries)
            keys.push_back(e.key);
        return keys;
    }

    // Modification count and bucket count as the runtime's dictionary reports them. HashSize is
    // 0 until the first entry arrives; a map that has held an entry saves its entry list.
    std::int32_t Version() const { return _version; }
    std::int32_t HashSize() const { return _hashSize; }
    bool HasHeldEntry() const { return _hashSize > 0; }
    // Used by the readers to carry the stored counters over.
    void RestoreCounters(std::int32_t version, std::int32_t hashSize) {
        _version = version;
        _hashSize = hashSize > _hashSize ? hashSize : _hashSize;
    }

    friend bool operator==(const StringMap& a, const StringMap& b) {
        if (a._entries.size() != b._entries.size())
            return false;
        for (std::size_t i = 0; i < a._entries.size(); ++i) {
            if (a._entries[i].key != b._entries[i].key ||
                !(*a._entries[i].value == *b._entries[i].value))
                return false;
        }
        return true;
    }

private:
    void Insert(std::string key, V value) {
        if (_entries.size() >= static_cast<std::size_t>(_hashSize))
            _hashSize = NextBucketCount(_hashSize);
        _index.emplace(key, _entries.size());
        _entries.push_back({std::move(key), std::make_unique<V>(std::move(value))});
    }
    // The runtime starts at 3 buckets and grows to the first prime at or above twice the size.
    static std::int32_t NextBucketCount(std::int32_t current) {
        if (current <= 0)
            return 3;
        std::int64_t candidate = static_cast<std::int64_t>(current) * 2;
        if (candidate >= 0x7FEFFFFD)
            return 0x7FEFFFFD;
        for (candidate |= 1;; candidate += 2) {
            bool prime = true;
            for (std::int64_t d = 3; d * d <= candidate; d += 2) {
                if (candidate % d == 0) {
                    prime = false;
                    break;
                }
            }
            if (prime)
                return static_cast<std::int32_t>(candidate);
        }
    }

    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
    std::int32_t _version = 0;
    std::int32_t _hashSize = 0;
};

}  // namespace Ombrel::Model::SaveFile
