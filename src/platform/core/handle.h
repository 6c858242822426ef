#pragma once
// Checked handles. Every scene object and component holds a slot in one registry; a
// Ref<T> names the slot and the generation it was made for. Once the object is gone the
// slot's generation moves on and every Ref to it reads as absent instead of dangling.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace gridlock {

class Tracked {
  public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    std::uint32_t handleSlot() const { return slot_; }
    std::uint32_t handleGeneration() const { return generation_; }

  protected:
    Tracked();
    ~Tracked();

  private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

namespace handles {
// The live object in a slot, or null when the generation no longer matches.
Tracked* lookup(std::uint32_t slot, std::uint32_t generation);
// Number of live tracked objects (for tests and leak checks).
std::size_t liveCount();
}  // namespace handles

template <class T>
class Ref {
  public:
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, a Ref is taken where a pointer is at hand
        if (object) {
            slot_ = object->handleSlot();
            generation_ = object->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (slot_ == kNoSlot) return nullptr;
        return static_cast<T*>(handles::lookup(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they were made for the same object, alive or not.
    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    void reset() { slot_ = kNoSlot, generation_ = 0; }

  private:
    std::uint32_t slot_ = kNoSlot;
    std::uint32_t generation_ = 0;
};

}  // namespace gridlock
