// any_object.h -- one value of the machine's data and parameter tables.
//
// Holds any copyable value with the text the warnings print for it. Shared objects
// are held as std::shared_ptr<T> (see DataRef); small values (the start-up switches)
// are held as themselves.
#pragma once

#include <any>
#include <concepts>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/scene/handle.h"
#include "framework/util/type_name.h"

namespace Ombrel::Util::ModularStateMachine {

// What a typed entry (Set<T>, Get<T>, SetParam<T>, ...) holds for T. Shared objects
// by default; a module may specialise it (scene components travel as handles).
template <typename T>
struct DataRef {
    using type = std::shared_ptr<T>;
};
// Scene objects and components belong to their scene: the tables hold handles, which
// answer nullptr once the target is destroyed.
template <typename T>
requires std::is_base_of_v<engine::Object, T>
struct DataRef<T> {
    using type = engine::Handle<T>;
};
template <typename T>
using DataRefOf = typename DataRef<T>::type;

namespace detail {

template <typename T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <typename T>
concept Streamable = requires(std::ostream& out, const T& v) {
    out << v;
};
template <typename T>
concept Named = HasQualifiedNameConstant<T> || HasQualifiedNameFunction<T>;

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<engine::Handle<T>> : std::true_type {};

// The text of an object: its own ToString, else what it streams as, else its type's
// qualified name (what an object without a text of its own reports), else nothing.
template <typename T>
std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsSharedPtr<T>::value) {
        return value ? TextOf(*value) : std::string();
    } else if constexpr (IsHandle<T>::value) {
        return value.Get() ? TextOf(*value.Get()) : std::string();
    } else if constexpr (HasToString<T>) {
        return value.ToString();
    } else if constexpr (Streamable<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else if constexpr (Named<T>) {
        return QualifiedNameOf<T>();
    } else {
        return {};
    }
}

}  // namespace detail

class AnyObject {
public:
    AnyObject() = default;
    // Implicit so that SetData("id", true) and SetData("id", sharedThing) read naturally.
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, AnyObject>)
        AnyObject(T value)  // NOLINT(google-explicit-constructor)
    {
        using V = std::conditional_t<std::is_convertible_v<T, std::string> &&
                                         !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                                     std::string, std::decay_t<T>>;
        V stored(std::move(value));
        _text = detail::TextOf(stored);
        _value = std::move(stored);
    }

    bool HasValue() const { return _value.has_value(); }
    // The held value if it is exactly an X, else nullptr.
    template <typename X>
    const X* Ptr() const {
        return std::any_cast<X>(&_value);
    }
    // A copy of the held X, or a default X (null for pointers) when it holds another type.
    template <typename X>
    X As() const {
        const X* p = Ptr<X>();
        return p ? *p : X{};
    }
    // Text fixed when the value was stored; empty for no value.
    const std::string& ToString() const { return _text; }

private:
    std::any _value;
    std::string _text;
};

}  // namespace Ombrel::Util::ModularStateMachine
