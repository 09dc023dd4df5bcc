// component_type.h -- dense integer ids for component types, and the is-a answers
// between them kept in a table. A dynamic_cast compares type names (strcmp) at every
// step of the class tree; component lookups run many times a frame, so each pair of
// (concrete type, asked type) is answered by dynamic_cast once and read back after.
#pragma once

#include <cstddef>
#include <cstdint>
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

// What a component of one concrete type is as an asked type: unknown until first asked,
// then whether it is one and where that base sits inside the object.
struct IsA {
    enum class Answer : std::uint8_t { Unknown, No, Yes };
    Answer answer = Answer::Unknown;
    std::ptrdiff_t offset = 0;
};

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
        row.resize(index + 1);
    IsA& entry = row[index];
    if (entry.answer == IsA::Answer::Unknown) {
        T* cast = dynamic_cast<T*>(c);
        entry.answer = cast ? IsA::Answer::Yes : IsA::Answer::No;
        if (cast)
            entry.offset = reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c);
        return cast;
    }
    if (entry.answer == IsA::Answer::No)
        return nullptr;
    // One most-derived type has one layout, so the base found the first time sits at the
    // same place in every object of that type (interfaces beside Component included).
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + entry.offset);
}

}  // namespace detail
}  // namespace engine
