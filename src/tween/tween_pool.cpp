#include "tween/tween_pool.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Kestrel::tween_pool {

namespace {

struct Pool {
    std::mutex mutex;  // tweens live on the main thread, but a case may be released elsewhere
    std::vector<std::pair<std::size_t, std::vector<void*>>> lists;  // by block size

    std::vector<void*>& listFor(std::size_t bytes) {
        for (auto& [size, blocks] : lists)
            if (size == bytes) return blocks;
        return lists.emplace_back(bytes, std::vector<void*>()).second;
    }
};

// Never destroyed: cases held by other statics may be released after this file's statics
// would be gone. What it keeps stays reachable, so it is no leak.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

void* take(std::size_t bytes) {
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        std::vector<void*>& blocks = p.listFor(bytes);
        if (!blocks.empty()) {
            void* block = blocks.back();
            blocks.pop_back();
            return block;
        }
    }
    return ::operator new(bytes);
}

void give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    std::vector<void*>& blocks = p.listFor(bytes);
    if (blocks.size() >= kKeptPerSize) {
        ::operator delete(block);
        return;
    }
    // The list only grows past the most blocks ever given back at once.
    try {
        blocks.push_back(block);
    } catch (...) {
        ::operator delete(block);
    }
}

}  // namespace Kestrel::tween_pool
