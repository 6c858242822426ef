#pragma once
// The positions a search has met, each stored once as a few packed words, numbered in the
// order they were added. Memory grows with the positions and nothing else: the words in
// one array, an open-addressed table of numbers over them.

#include <cstdint>
#include <utility>
#include <vector>

namespace Kestrel {

class PositionSet {
  public:
    explicit PositionSet(int words) : words_(static_cast<std::size_t>(words)) {
        table_.assign(1024, 0u);
    }

    std::size_t Count() const { return count_; }
    const std::uint64_t* At(std::uint32_t index) const {
        return &arena_[static_cast<std::size_t>(index) * words_];
    }
    std::size_t Bytes() const {
        return arena_.capacity() * sizeof(std::uint64_t) +
               table_.capacity() * sizeof(std::uint32_t);
    }

    // The number of the position, and whether it was new.
    std::pair<std::uint32_t, bool> Insert(const std::uint64_t* key) {
        if ((count_ + 1) * 2 > table_.size()) Grow();
        const std::size_t mask = table_.size() - 1;
        for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = table_[slot];
            if (entry == 0) {
                const auto index = static_cast<std::uint32_t>(count_++);
                arena_.insert(arena_.end(), key, key + words_);
                table_[slot] = index + 1;
                return {index, true};
            }
            if (Same(At(entry - 1), key)) return {entry - 1, false};
        }
    }

  private:
    // A position is a few words: a plain loop beats a call to memcmp.
    bool Same(const std::uint64_t* a, const std::uint64_t* b) const {
        for (std::size_t i = 0; i < words_; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    std::size_t Hash(const std::uint64_t* key) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::size_t i = 0; i < words_; ++i) {
            h ^= key[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xbf58476d1ce4e5b9ull;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h);
    }

    void Grow() {
        std::vector<std::uint32_t> old = std::move(table_);
        table_.assign(old.size() * 2, 0u);
        const std::size_t mask = table_.size() - 1;
        for (std::uint32_t entry : old) {
            if (entry == 0) continue;
            std::size_t slot = Hash(At(entry - 1)) & mask;
            while (table_[slot] != 0)
                slot = (slot + 1) & mask;
            table_[slot] = entry;
        }
    }

    std::size_t words_;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> arena_;
    std::vector<std::uint32_t> table_;  // position number + 1; 0 is an empty slot
};

}  // namespace Kestrel
