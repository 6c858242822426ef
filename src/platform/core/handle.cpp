/*
 * Gives each tracked object a slot in one process-wide table and takes it back on destruction.
 * Slot numbers are reused, so a handle also carries the slot's generation, and the two together
 * tell an object from a later tenant of the same slot.
 */
#include "platform/core/handle.h"

#include <cassert>
#include <vector>

namespace gridlock {

namespace {

struct Slot {
    Tracked* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Tracked::Tracked() {
    Registry& r = registry();
    if (r.freeSlots.empty()) {
        slot_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    } else {
        slot_ = r.freeSlots.back();
        r.freeSlots.pop_back();
    }
    r.slots[slot_].object = this;
    generation_ = r.slots[slot_].generation;
    ++r.live;
}

Tracked::~Tracked() {
    Registry& r = registry();
    Slot& slot = r.slots[slot_];
    assert(slot.object == this);
    slot.object = nullptr;
    // Handles made for generation 1 stop matching here, before the slot can be given out again as
    // generation 2.
    ++slot.generation;
    r.freeSlots.push_back(slot_);
    --r.live;
}

namespace handles {

Tracked* lookup(std::uint32_t slot, std::uint32_t generation) {
    const Registry& r = registry();
    if (slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::size_t liveCount() {
    return registry().live;
}

}  // namespace handles

}  // namespace gridlock
