// object.cpp -- the slot table behind generational handles.
#include "engine/scene/object.h"

#include <cassert>

namespace engine {

// Hands out slots to live objects and recycles them through a free list linked inside the slots
// themselves. Removal clears the slot and raises its generation, so the next object there gets a
// new index and generation pair and old handles no longer match. The slots, the list head and the
// live count are shared by the whole process without locking.
Object::~Object() = default;

namespace detail {

namespace {
std::uint32_t& FreeHead() {
    static std::uint32_t head = 0;
    return head;
}
std::size_t& Live() {
    static std::size_t live = 0;
    return live;
}
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // One table for the process: every scene's objects, main thread only.
    static std::vector<Slot> slots(1);
    return slots;
}

void ObjectTable::Add(Object& object, std::uint32_t& index, std::uint32_t& generation) {
    std::vector<Slot>& slots = Slots();
    std::uint32_t& head = FreeHead();
    if (head != 0) {
        index = head;
        head = slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = &object;
    slot.nextFree = 0;
    generation = slot.generation;
    ++Live();
}

void ObjectTable::Remove(std::uint32_t index) {
    std::vector<Slot>& slots = Slots();
    // A repeated Remove of a slot still free stops here; otherwise it would enter the free list
    // twice.
    if (index == 0 || index >= slots.size() || !slots[index].object)
        return;
    Slot& slot = slots[index];
    slot.object = nullptr;
    ++slot.generation;
    // The counter skips 0 when it wraps, since 0 is what unregistered objects carry.
    if (slot.generation == 0)
        slot.generation = 1;
    slot.nextFree = FreeHead();
    FreeHead() = index;
    --Live();
}

std::size_t ObjectTable::LiveCount() {
    return Live();
}

}  // namespace detail
}  // namespace engine
