// message_hub.cpp -- registration lists and snapshot dispatch.
#include "framework/util/message_hub.h"

namespace Ombrel::Util {

// Keeps one list of callbacks per message type, with the message type erased to a void pointer so
// these bodies need no templates. Ids come from a single counter shared by all types, and removal,
// adoption and counting look up the type's list first.
void MessageHub::List::Unsubscribe(HandlerId id) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->id == id) {
            // A reverse iterator's base is one element past it, so stepping on first lands on the
            // match: with ids 1, 2, 3, removing 3 erases index 2, not end.
            entries.erase(std::next(it).base());
            return;
        }
    }
}

bool MessageHub::List::IsSubscribed(HandlerId id) const {
    for (const auto& entry : entries) {
        if (entry.id == id)
            return true;
    }
    return false;
}

HandlerId MessageHub::AddErased(std::type_index type, Erased call) {
    HandlerId id = ++_lastId;
    // The first registration of a type creates a null pointer here, filled just below.
    auto& list = _lists[type];
    if (!list)
        list = std::make_shared<List>();
    // Sharing the callable lets Dispatch copy entries without copying the functions.
    list->entries.push_back({id, std::make_shared<const Erased>(std::move(call))});
    return id;
}

void MessageHub::RemoveErased(std::type_index type, HandlerId id) {
    auto found = _lists.find(type);
    if (found != _lists.end())
        found->second->Unsubscribe(id);
}

engine::Subscription MessageHub::AdoptErased(std::type_index type, HandlerId id) {
    auto found = _lists.find(type);
    if (found == _lists.end() || !found->second->IsSubscribed(id))
        return {};
    return engine::Subscription(found->second, id);
}

void MessageHub::Dispatch(std::type_index type, const void* message) const {
    auto found = _lists.find(type);
    if (found == _lists.end() || found->second->entries.empty())
        return;
    // The snapshot keeps each callback alive even if its registration goes away
    // while the message is being delivered.
    const std::vector<Entry> snapshot = found->second->entries;
    for (const auto& entry : snapshot)
        (*entry.call)(message);
}

std::size_t MessageHub::CountErased(std::type_index type) const {
    auto found = _lists.find(type);
    return found == _lists.end() ? 0 : found->second->entries.size();
}

}  // namespace Ombrel::Util
