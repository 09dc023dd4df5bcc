// behavior_type.h -- the identity of a behaviour type: comparable, hashable,
// printable, and able to make a fresh instance.
//
// Each type's record (its creator function and printable name) is made on first use
// by BehaviorType::Of<T>() and lives for the whole run; no reflection is involved.
// A behaviour names itself with kQualifiedName (see framework/util/type_name.h).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/util/type_name.h"

namespace Ombrel::Util::ModularStateMachine {

class StateBehaviorParent;
// StateBehavior<> is the base of plain behaviours, StateBehavior<E> of control
// behaviours of a machine over the state enumeration E.
template <typename E = void>
class StateBehavior;

template <typename T>
concept PlainBehavior = std::is_base_of_v<StateBehavior<void>, T>;
template <typename T, typename E>
concept ControlBehavior = std::is_base_of_v<StateBehavior<E>, T>;

class BehaviorType {
public:
    using Creator = std::shared_ptr<StateBehaviorParent> (*)();

    BehaviorType() = default;

    template <typename T>
    static BehaviorType Of() {
        static const Record record{
            ShortNameOf<T>(), QualifiedNameOf<T>(),
            [] { return std::shared_ptr<StateBehaviorParent>(std::make_shared<T>()); }};
        return BehaviorType(&record);
    }

    bool IsValid() const { return _record != nullptr; }
    // The short type name used in log lines ("SplashBehaviour", "LoadView<PlayView>").
    const std::string& Name() const;
    const std::string& QualifiedName() const;
    // A new default-constructed instance.
    std::shared_ptr<StateBehaviorParent> Create() const { return _record->create(); }

    bool operator==(const BehaviorType& other) const = default;

private:
    struct Record {
        std::string name;
        std::string qualifiedName;
        Creator create;
    };
    explicit BehaviorType(const Record* record) : _record(record) {}

    const Record* _record = nullptr;
    friend struct std::hash<BehaviorType>;
};

inline const std::string& BehaviorType::Name() const {
    static const std::string none = "(none)";
    return _record ? _record->name : none;
}
inline const std::string& BehaviorType::QualifiedName() const {
    static const std::string none = "(none)";
    return _record ? _record->qualifiedName : none;
}

}  // namespace Ombrel::Util::ModularStateMachine

template <>
struct std::hash<Ombrel::Util::ModularStateMachine::BehaviorType> {
    std::size_t operator()(
        const Ombrel::Util::ModularStateMachine::BehaviorType& t) const noexcept {
        return std::hash<const void*>()(t._record);
    }
};
