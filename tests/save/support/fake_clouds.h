// fake_clouds.h -- cloud services for tests: an in-memory one, a counting wrapper and one whose
// every call fails. Both answer through a CompletionQueue, like the real one.
#pragma once

#include <memory>

#include "save/cloud/cloud_save_service.h"
#include "save/cloud/completion_queue.h"

namespace SaveTest {

using namespace Ombrel::Model::SaveFile;

// Clouds for tests that act or fail at the call but deliver the answer only when the queue is
// pumped, so a test can look at the state in between. MemoryCloud keeps its items in a public map
// that tests edit directly, the counting wrapper leaves the answer to the service it holds, and
// the failing one returns the error it was built with. The queue is held by reference and must
// outlive the clouds.
class MemoryCloud final : public ICloudSaveService {
public:
    explicit MemoryCloud(CompletionQueue& queue) : _queue(queue) {}
    void LoadItems(const std::vector<std::string>& keys,
                   std::function<void(CloudLoadResult)> done) override {
        ++loads;
        CloudLoadResult r;
        for (const auto& k : keys) {
            // A missing key is left out of the answer, while a stored null is returned as a key
            // without a value.
            auto it = items.find(k);
            if (it != items.end())
                r.items[k] = it->second;
        }
        // The closure owns a copy of the result, so later changes to items do not alter an answer
        // already queued.
        _queue.Post([done, r] { done(r); });
    }
    void SaveItems(const std::map<std::string, std::string>& saved,
                   std::function<void(CloudSaveResult)> done) override {
        ++saves;
        // Items change at once, before the answer is pumped, and keys not named here keep their
        // values.
        for (const auto& [k, v] : saved)
            items[k] = v;
        _queue.Post([done] { done({}); });
    }
    std::map<std::string, std::optional<std::string>> items;
    int loads = 0;
    int saves = 0;

private:
    CompletionQueue& _queue;
};

// Passes calls on to another service and counts them.
class CountingCloud final : public ICloudSaveService {
public:
    explicit CountingCloud(std::shared_ptr<ICloudSaveService> inner) : _inner(std::move(inner)) {}
    void LoadItems(const std::vector<std::string>& keys,
                   std::function<void(CloudLoadResult)> done) override {
        ++calls;
        _inner->LoadItems(keys, std::move(done));
    }
    void SaveItems(const std::map<std::string, std::string>& saved,
                   std::function<void(CloudSaveResult)> done) override {
        ++calls;
        _inner->SaveItems(saved, std::move(done));
    }
    int calls = 0;

private:
    std::shared_ptr<ICloudSaveService> _inner;
};

class FailingCloud final : public ICloudSaveService {
public:
    FailingCloud(CompletionQueue& queue, CloudError error)
        : _queue(queue), _error(std::move(error)) {}
    void LoadItems(const std::vector<std::string>&,
                   std::function<void(CloudLoadResult)> done) override {
        CloudLoadResult r;
        r.error = _error;
        _queue.Post([done, r] { done(r); });
    }
    void SaveItems(const std::map<std::string, std::string>&,
                   std::function<void(CloudSaveResult)> done) override {
        CloudSaveResult r;
        r.error = _error;
        _queue.Post([done, r] { done(r); });
    }

private:
    CompletionQueue& _queue;
    CloudError _error;
};

}  // namespace SaveTest
