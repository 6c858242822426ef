#pragma once
// Memory for tween cases and their callback lists. The game makes and drops tweens all the
// time (every pulse of a text, every delayed call, the coin shower): their blocks go back to a
// free list of their size instead of the heap, so a warm game makes tweens without allocating.
// At most kKeptPerSize blocks of one size are kept; the rest go back to the heap.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Kestrel {

namespace tween_pool {
inline constexpr std::size_t kKeptPerSize = 4096;
void* take(std::size_t bytes);
void give(void* block, std::size_t bytes) noexcept;
}  // namespace tween_pool

template <class T>
struct TweenPoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "the pool hands out blocks aligned as operator new's");

    TweenPoolAllocator() = default;
    template <class U>
    TweenPoolAllocator(const TweenPoolAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) { return static_cast<T*>(tween_pool::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { tween_pool::give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const TweenPoolAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared for tween cases: object and counts in one pooled block.
template <class T, class... Args>
std::shared_ptr<T> MakeTweenCase(Args&&... args) {
    return std::allocate_shared<T>(TweenPoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Kestrel
