// observable.h -- a value that tells its listeners every time it is set.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Ombrel::Util {

template <typename T>
class Observable {
public:
    using Callback = std::function<void(const T&)>;
    // Identifies one Add; a callback added twice has two ids.
    using ListenerId = std::uint64_t;

    Observable() = default;
    explicit Observable(T value) : _value(std::move(value)) {}
    // Copies carry the value only: listeners belong to the original.
    Observable(const Observable& other) : _value(other._value) {}
    Observable& operator=(const Observable& other) {
        _value = other._value;
        return *this;
    }

    ListenerId Add(Callback callback) {
        ListenerId id = ++_nextId;
        _listeners.push_back({id, std::move(callback)});
        return id;
    }
    // Removes that listener; an unknown id does nothing.
    void Remove(ListenerId id) {
        for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
            if (it->id == id) {
                _listeners.erase(std::next(it).base());
                return;
            }
        }
    }
    std::size_t ListenerCount() const { return _listeners.size(); }

    const T& Value() const { return _value; }
    // Stores the value, then notifies every listener, also when it did not change.
    void SetValue(T value) {
        _value = std::move(value);
        auto snapshot = _listeners;  // listeners may add or remove while notified
        for (auto& l : snapshot)
            l.callback(_value);
    }
    operator const T&() const { return _value; }  // NOLINT: reads like the value it holds

    std::string ToString() const {
        std::ostringstream out;
        out << _value;
        return out.str();
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
    };
    T _value{};
    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
};

}  // namespace Ombrel::Util
