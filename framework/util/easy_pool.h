// easy_pool.h -- reuses copies of a template component: the last returned is the first
// handed out again; a new copy is made only when none is waiting. The pool never
// destroys what it made and has no size limit.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"

namespace Ombrel::Gameplay {

template <typename T>
class EasyPool {
public:
    using Callback = std::function<void(T&)>;

    // `create` runs once on every new copy, `initializer` on every object handed out,
    // `cleaner` on every object returned. All three are required.
    EasyPool(T& poolTemplate, Callback create, Callback initializer, Callback cleaner)
        : _template(poolTemplate),
          _initializer(std::move(initializer)),
          _cleaner(std::move(cleaner)),
          _create(std::move(create)) {
        if (!_initializer || !_cleaner || !_create)
            throw std::invalid_argument("EasyPool: create, initializer and cleaner are required");
    }

    // Null only when the template itself is gone and nothing is waiting.
    T* GetObject() {
        T* obj = nullptr;
        // Skips objects destroyed by someone else while they waited.
        while (!obj && !_recycled.empty()) {
            obj = _recycled.back().Get();
            _recycled.pop_back();
        }
        if (!obj) {
            T* original = _template.Get();
            if (!original)
                return nullptr;
            obj = engine::Templates::Clone(original->GetObject()).template GetComponent<T>();
            if (!obj)
                return nullptr;
            _create(*obj);
        }
        _initializer(*obj);
        return obj;
    }

    void ReturnObject(T& obj) {
        _cleaner(obj);
        _recycled.emplace_back(&obj);
    }

    std::size_t RecycledCount() const { return _recycled.size(); }

private:
    engine::Handle<T> _template;
    std::vector<engine::Handle<T>> _recycled;
    Callback _initializer;
    Callback _cleaner;
    Callback _create;
};

}  // namespace Ombrel::Gameplay
