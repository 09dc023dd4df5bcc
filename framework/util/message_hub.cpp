// message_hub.cpp -- registration lists and snapshot dispatch.
#include "framework/util/message_hub.h"

namespace Ombrel::Util {

HandlerId MessageHub::AddErased(std::type_index type, Erased call) {
    HandlerId id = ++_lastId;
    _lists[type].push_back({id, std::make_shared<const Erased>(std::move(call))});
    return id;
}

void MessageHub::RemoveErased(std::type_index type, HandlerId id) {
    auto found = _lists.find(type);
    if (found == _lists.end())
        return;
    auto& list = found->second;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->id == id) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

void MessageHub::Dispatch(std::type_index type, const void* message) const {
    auto found = _lists.find(type);
    if (found == _lists.end() || found->second.empty())
        return;
    // The snapshot keeps each callback alive even if its registration goes away
    // while the message is being delivered.
    const std::vector<Entry> snapshot = found->second;
    for (const auto& entry : snapshot)
        (*entry.call)(message);
}

std::size_t MessageHub::CountErased(std::type_index type) const {
    auto found = _lists.find(type);
    return found == _lists.end() ? 0 : found->second.size();
}

}  // namespace Ombrel::Util
