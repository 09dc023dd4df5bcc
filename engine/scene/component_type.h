// component_type.h -- dense integer ids for component types, and the is-a answers
// between them kept in a table. A dynamic_cast compares type names (strcmp) at every
// step of the class tree; component lookups run many times a frame, so each pair of
// (concrete type, asked type) is answered by dynamic_cast once and read back after.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {
class Component;

namespace detail {

std::int32_t NextComponentTypeId();

// The same id for T in every translation unit (an inline function's static).
template <class T>
std::int32_t ComponentTypeId() {
    static const std::int32_t id = NextComponentTypeId();
    return id;
}

enum class IsA : std::uint8_t { Unknown, No, Yes };

// Per thread, so scenes on different threads never share a table being resized.
std::vector<std::vector<IsA>>& IsATable();

// `c` as a T, or nullptr; `concrete` is the id of c's most-derived type (-1: unknown).
template <class T>
T* ComponentAs(Component* c, std::int32_t concrete) {
    if (concrete < 0)
        return dynamic_cast<T*>(c);
    auto& table = IsATable();
    const auto asked = static_cast<std::size_t>(ComponentTypeId<T>());
    if (table.size() <= asked)
        table.resize(asked + 1);
    std::vector<IsA>& row = table[asked];
    const auto index = static_cast<std::size_t>(concrete);
    if (row.size() <= index)
        row.resize(index + 1, IsA::Unknown);
    if (row[index] == IsA::Unknown) {
        T* cast = dynamic_cast<T*>(c);
        row[index] = cast ? IsA::Yes : IsA::No;
        return cast;
    }
    if (row[index] == IsA::No)
        return nullptr;
    // A plain downcast is exact once the dynamic type is known to be a T; interfaces
    // beside Component, or virtual bases, still need the cross-cast.
    if constexpr (requires { static_cast<T*>(c); })
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

}  // namespace detail
}  // namespace engine
