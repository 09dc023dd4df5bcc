// observable.h -- a value that tells its listeners every time it is set.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/subscription.h"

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

    // Listens while the subscription lives: what objects that may die first use.
    [[nodiscard]] engine::Subscription Subscribe(Callback callback) {
        return _changed.Subscribe(std::move(callback));
    }
    // Listens until Remove; the observable keeps the subscription.
    ListenerId Add(Callback callback) {
        const ListenerId id = ++_nextId;
        _added.push_back({id, _changed.Subscribe(std::move(callback))});
        return id;
    }
    // Removes that listener; an unknown id does nothing.
    void Remove(ListenerId id) {
        for (auto it = _added.rbegin(); it != _added.rend(); ++it) {
            if (it->id == id) {
                _added.erase(std::next(it).base());
                return;
            }
        }
    }
    std::size_t ListenerCount() const { return _changed.HandlerCount(); }

    const T& Value() const { return _value; }
    // Stores the value, then notifies every listener, also when it did not change.
    void SetValue(T value) {
        _value = std::move(value);
        _changed.Invoke(_value);
    }
    operator const T&() const { return _value; }  // NOLINT: reads like the value it holds

    std::string ToString() const {
        std::ostringstream out;
        out << _value;
        return out.str();
    }

private:
    struct Added {
        ListenerId id;
        engine::Subscription subscription;
    };
    T _value{};
    engine::Event<const T&> _changed;
    std::vector<Added> _added;
    ListenerId _nextId = 0;
};

}  // namespace Ombrel::Util
