// type_name.h -- the printable, namespace-qualified name of a type, as the game's
// data keys and log lines use it ("Ombrel.Controllers.ViewCreationData").
//
// A type names itself with a constant
//     static constexpr std::string_view kQualifiedName = "Ombrel.Model.GameConfig";
// or, when the name is composed (class templates), a static function
//     static std::string QualifiedName();
// Types that cannot carry either (standard or engine types) specialise TypeNaming.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace Ombrel::Util {

template <typename T>
concept HasQualifiedNameConstant = requires {
    { T::kQualifiedName } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept HasQualifiedNameFunction = requires {
    { T::QualifiedName() } -> std::convertible_to<std::string>;
};

template <typename T>
struct TypeNaming {
    static std::string Qualified() {
        if constexpr (HasQualifiedNameConstant<T>) {
            return std::string(T::kQualifiedName);
        } else {
            static_assert(HasQualifiedNameFunction<T>,
                          "give the type a kQualifiedName constant or a static QualifiedName()");
            return T::QualifiedName();
        }
    }
};

template <>
struct TypeNaming<bool> {
    static std::string Qualified() { return "System.Boolean"; }
};
template <>
struct TypeNaming<int> {
    static std::string Qualified() { return "System.Int32"; }
};
template <>
struct TypeNaming<float> {
    static std::string Qualified() { return "System.Single"; }
};
template <>
struct TypeNaming<std::string> {
    static std::string Qualified() { return "System.String"; }
};

// Drops the namespace of every name, also inside template argument lists:
// "Ombrel.Controllers.LoadView<Ombrel.UI.PlayView>" -> "LoadView<PlayView>".
inline std::string ShortTypeName(std::string_view qualified) {
    std::string out;
    std::string segment;
    for (char c : qualified) {
        if (c == '.') {
            segment.clear();  // a namespace (or enclosing type): not part of the short name
        } else if (c == '<' || c == '>' || c == ',' || c == ' ' || c == '[' || c == ']') {
            out += segment;
            out += c;
            segment.clear();
        } else {
            segment += c;
        }
    }
    return out + segment;
}

// Computed once per type; the reference stays valid for the whole run.
template <typename T>
const std::string& QualifiedNameOf() {
    static const std::string name = TypeNaming<T>::Qualified();
    return name;
}

template <typename T>
const std::string& ShortNameOf() {
    static const std::string name = ShortTypeName(QualifiedNameOf<T>());
    return name;
}

}  // namespace Ombrel::Util
