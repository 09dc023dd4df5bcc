// handle.h -- a generational reference to a scene object or component that may
// outlive it: Get() answers nullptr once the target has been removed.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(const T* target) {  // NOLINT: implicit, like assigning a reference
        if (target) {
            _index = target->SlotIndex();
            _generation = target->SlotGeneration();
        }
    }
    Handle(const T& target) : Handle(&target) {}  // NOLINT
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
        : _index(other.Index()), _generation(other.Generation()) {}  // NOLINT

    // The target, or nullptr once it is gone. Targets are main-thread objects: do not
    // keep the pointer across frames, keep the handle.
    T* Get() const { return static_cast<T*>(detail::ObjectTable::Find(_index, _generation)); }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    void Reset() { _index = _generation = 0; }
    bool IsNull() const { return _index == 0; }

    // A handle of a more derived type when the target is one, else a null handle.
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }

    std::uint32_t Index() const { return _index; }
    std::uint32_t Generation() const { return _generation; }
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return _index == other.Index() && _generation == other.Generation();
    }

private:
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
