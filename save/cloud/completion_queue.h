// completion_queue.h -- delivers the cloud service's answers on the main thread, one frame
// later: the game calls Pump() once per frame; work posted during a pump waits for the next.
#pragma once

#include <functional>
#include <vector>

namespace Ombrel::Model::SaveFile {

class CompletionQueue {
public:
    void Post(std::function<void()> completion) { _pending.push_back(std::move(completion)); }
    // Runs what was posted before this call, in order. Returns how many ran.
    std::size_t Pump() {
        std::vector<std::function<void()>> now;
        now.swap(_pending);
        for (auto& completion : now)
            completion();
        return now.size();
    }
    bool Empty() const { return _pending.empty(); }

private:
    std::vector<std::function<void()>> _pending;
};

}  // namespace Ombrel::Model::SaveFile
