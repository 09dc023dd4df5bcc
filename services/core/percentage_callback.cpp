// percentage_callback.cpp -- handlers of the progress texts.
#include "services/core/percentage_callback.h"

#include <algorithm>

namespace Corvane::Runtime {

void PercentageCallback::Subscription::Reset() {
    if (const auto handlers = _owner.lock()) {
        std::erase_if(*handlers, [id = _id](const auto& entry) { return entry.first == id; });
    }
    _owner.reset();
    _id = 0;
}

PercentageCallback::Subscription PercentageCallback::Add(Handler handler) {
    const std::uint64_t id = _nextId++;
    _handlers->emplace_back(id, std::move(handler));
    return Subscription(_handlers, id);
}

void PercentageCallback::Invoke(std::string_view text) const {
    const std::string value(text);
    // A handler may add or remove handlers: call the ones present now.
    const Handlers snapshot = *_handlers;
    for (const auto& [id, handler] : snapshot) {
        handler(value);
    }
}

}  // namespace Corvane::Runtime
