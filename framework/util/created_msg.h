// created_msg.h -- "a T was just created", sent through Messager (a bullet announcing
// itself to the match that has to track it).
#pragma once

#include <utility>

namespace Ombrel::Gameplay {

template <typename T>
struct CreatedMsg {
    explicit CreatedMsg(T obj) : Object(std::move(obj)) {}
    T Object;
};

}  // namespace Ombrel::Gameplay
