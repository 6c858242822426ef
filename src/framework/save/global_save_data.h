#pragma once
// The content of one save file, as plain values. The file is an object graph: the same container
// can sit in both the saveObjects array and the list, and one string object can be held twice.
// Both are kept here as explicit links (indices) so that reading and writing a file changes
// nothing, not even which objects were shared.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Kestrel {

enum class SaveTimeKind { Unspecified, Utc, Local };

// The stored date-time: ticks (100 ns since 0001-01-01 00:00) in bits 0-61, kind in bits 62-63.
// The raw value is kept as read, so kind 3 (the runtime's mark for a local time inside the hour
// repeated when daylight saving ends) survives a rewrite; it reads as local.
struct SaveDateTime {
    static constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

    std::uint64_t raw = 0;

    constexpr std::uint64_t ticks() const { return raw & kTicksMask; }
    constexpr unsigned kindBits() const { return static_cast<unsigned>(raw >> 62); }
    constexpr SaveTimeKind kind() const {
        switch (kindBits()) {
            case 0:
                return SaveTimeKind::Unspecified;
            case 1:
                return SaveTimeKind::Utc;
            default:
                return SaveTimeKind::Local;
        }
    }
    // Ticks must fit in 62 bits; higher bits are dropped, callers check the range first.
    static constexpr SaveDateTime fromParts(std::uint64_t ticks, SaveTimeKind kind) {
        std::uint64_t bits = kind == SaveTimeKind::Utc ? 1 : kind == SaveTimeKind::Local ? 2 : 0;
        return {(ticks & kTicksMask) | (bits << 62)};
    }
    static constexpr SaveDateTime fromBits(std::uint64_t ticks, unsigned kindBits) {
        return {(ticks & kTicksMask) | (std::uint64_t{kindBits & 3u} << 62)};
    }

    friend constexpr bool operator==(SaveDateTime, SaveDateTime) = default;
};

// Marks a json text as the same object as the buildId text (see SavedContainerData::jsonSameAs).
inline constexpr std::size_t kBuildIdText = std::numeric_limits<std::size_t>::max();

// One save object's stored state: the hash of its unique name, its JSON text and whether it was
// restored.
struct SavedContainerData {
    std::int32_t hash = 0;
    std::optional<std::string> json;
    bool restored = false;
    // Set when json is the very string object already held by an earlier text: kBuildIdText, or
    // the index of an earlier container. Only non-empty texts are linked: the runtime keeps one
    // object for every empty string, so empty texts are always written as one shared object.
    std::optional<std::size_t> jsonSameAs;

    friend bool operator==(const SavedContainerData&, const SavedContainerData&) = default;
};

// The list of save objects as the runtime's growable list stores it: a slot array as long as the
// list's capacity, of which the first `size` slots are in use, and a change counter.
struct SaveObjectListData {
    // Container indices; an empty slot is nullopt. The capacity is items.size().
    std::vector<std::optional<std::size_t>> items;
    std::int32_t size = 0;
    std::int32_t version = 0;
    // The slot array is the saveObjects array itself (the runtime hands out one shared empty
    // array for an empty list and for that list's copy). items then equals saveObjects.
    bool itemsAreSaveObjects = false;

    friend bool operator==(const SaveObjectListData&, const SaveObjectListData&) = default;
};

// A list capacity above this is refused by reader and writer: a few bytes of file could
// otherwise claim billions of slots.
inline constexpr std::size_t kMaxSaveListCapacity = std::size_t{1} << 20;

struct GlobalSaveData {
    std::optional<std::string> buildId;  // null and "" are different values
    std::int32_t levelId = 0;
    // Every container once, in the order the file first refers to them: saveObjects first,
    // then the list's slots. Each container must be referred to at least once.
    std::vector<SavedContainerData> containers;
    // Indices into containers, in array order; nullopt for a null array.
    std::optional<std::vector<std::size_t>> saveObjects;
    std::optional<SaveObjectListData> saveObjectsList;
    float gameTime = 0.0f;
    SaveDateTime lastExitTime;
    float lastFlushTime = 0.0f;
    float time = 0.0f;

    // Floats compare by bit pattern: the file must come back bit for bit, NaN and -0 included.
    friend bool operator==(const GlobalSaveData& a, const GlobalSaveData& b) {
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        return a.buildId == b.buildId && a.levelId == b.levelId && a.containers == b.containers &&
               a.saveObjects == b.saveObjects && a.saveObjectsList == b.saveObjectsList &&
               bits(a.gameTime) == bits(b.gameTime) && a.lastExitTime == b.lastExitTime &&
               bits(a.lastFlushTime) == bits(b.lastFlushTime) && bits(a.time) == bits(b.time);
    }
};

}  // namespace Kestrel
