// clone_map.h -- from the objects of a copied subtree to their copies, so a cloned
// component can point its handles at its own copy's children instead of the original's.
//
//   void OnCloned(const engine::CloneMap& map) override { label = map.Remap(label); }
#pragma once

#include <unordered_map>

#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace engine {

class CloneMap {
public:
    // The copy of `original`'s target when it lies in the copied subtree; otherwise
    // `original` unchanged (a reference to something outside still points there).
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        return Handle<T>(Remap(original.Get()));
    }
    template <class T>
    T* Remap(T* original) const {
        auto it = _copies.find(original);
        return it == _copies.end() ? original : static_cast<T*>(it->second);
    }

    void Add(const Object& original, Object& copy) { _copies[&original] = &copy; }

private:
    std::unordered_map<const Object*, Object*> _copies;
};

}  // namespace engine
