// object.h -- base of everything a scene owns and can destroy (scene objects and
// components), and the process-wide slot table that generational handles read.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Scene;

class Object {
public:
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // True once Destroy was asked for; the object still exists until the end of the
    // frame (or its delay) and its handles still resolve until then.
    bool IsDestroying() const { return _destroying; }
    Scene& GetScene() const { return *_scene; }

    std::uint32_t SlotIndex() const { return _slot; }
    std::uint32_t SlotGeneration() const { return _generation; }

protected:
    Object() = default;
    // Copies start as new, unregistered objects (used when cloning components).
    Object(const Object&) : Object() {}

private:
    friend class Scene;
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    Scene* _scene = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
    bool _destroying = false;
    bool _removing = false;  // being torn down right now
};

namespace detail {

// Slot 0 is never used, so a zero handle is null. A slot's generation grows each time
// its object goes, so older handles to it stop resolving.
class ObjectTable {
public:
    static Object* Find(std::uint32_t index, std::uint32_t generation) {
        const std::vector<Slot>& slots = Slots();
        if (index == 0 || index >= slots.size())
            return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    static void Add(Object& object, std::uint32_t& index, std::uint32_t& generation);
    static void Remove(std::uint32_t index);
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    static std::vector<Slot>& Slots();
};

}  // namespace detail
}  // namespace engine
