// frame_profile.cpp -- per-frame timing bookkeeping without per-frame allocation once
// every name has been seen.
#include "engine/scene/frame_profile.h"

#include <algorithm>
#include <cstdio>

namespace engine {

double FrameProfile::Milliseconds(std::string_view name) const {
    for (const Entry& e : _last)
        if (e.name == name)
            return e.milliseconds;
    return 0.0;
}

void FrameProfile::BeginFrame() {
    // The list swapped out two frames ago keeps its names, so adding rarely allocates.
    for (Entry& e : _building) {
        e.milliseconds = 0.0;
        e.calls = 0;
    }
}

void FrameProfile::Add(std::string_view name, double milliseconds) {
    for (Entry& e : _building) {
        if (e.name == name) {
            e.milliseconds += milliseconds;
            ++e.calls;
            return;
        }
    }
    _building.push_back({std::string(name), milliseconds, 1});
}

void FrameProfile::EndFrame(double totalMilliseconds) {
    _last.swap(_building);
    _lastTotal = totalMilliseconds;
    // Both lists hold the same names from here on.
    for (const Entry& e : _last) {
        bool known = std::any_of(_building.begin(), _building.end(),
                                 [&](const Entry& b) { return b.name == e.name; });
        if (!known)
            _building.push_back({e.name, 0.0, 0});
    }
}

std::string FrameProfile::Summary(std::size_t top) const {
    std::vector<const Entry*> order;
    order.reserve(_last.size());
    for (const Entry& e : _last)
        if (e.calls > 0)
            order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->milliseconds > b->milliseconds;
    });
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "frame %.2f ms:", _lastTotal);
    std::string out(buffer);
    for (std::size_t i = 0; i < order.size() && i < top; ++i) {
        std::snprintf(buffer, sizeof buffer, "%s %s %.2f", i == 0 ? "" : ",",
                      order[i]->name.c_str(), order[i]->milliseconds);
        out += buffer;
    }
    return out;
}

}  // namespace engine
