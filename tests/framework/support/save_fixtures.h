/*
 * Rebuilds in code the record that each stored save file stands for, so that bytes read by file
 * name can be set against known values. Within a record, saveObjects and the list's items hold
 * positions in containers, so reordering the containers changes what both refer to. The remaining
 * functions turn a mismatch into readable text: the first differing byte for raw files, and every
 * field for records, with floats shown by their bits as well.
 */
#pragma once
// The golden save files in tests/framework/data/save and the values each one holds.
// Test programs that include this define SAVE_FIXTURE_DIR.

#include <bit>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/save/global_save_data.h"

namespace Kestrel::testing {

inline std::string saveFixturePath(const std::string& name) {
    return std::string(SAVE_FIXTURE_DIR) + "/" + name;
}

// Binary mode and stream-buffer iterators keep every byte, including those that formatted input
// would skip as white space. A file that cannot be opened throws, so it is not mistaken for an
// empty one.
inline std::vector<std::uint8_t> readSaveFixture(const std::string& name) {
    std::ifstream in(saveFixturePath(name), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open fixture " + saveFixturePath(name));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives exact control over values that a decimal literal cannot spell, such as a NaN with a chosen
// payload.
inline float floatFromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

struct SaveFixture {
    std::string file;
    GlobalSaveData values;
};

inline std::vector<SaveFixture> saveFixtures() {
    std::vector<SaveFixture> all;

    // The array and the list are present here but have no elements, which is a different case from
    // the next record, where neither is assigned.
    GlobalSaveData empty;
    empty.saveObjects = std::vector<std::size_t>{};
    empty.saveObjectsList = SaveObjectListData{{}, 0, 0, false};
    empty.lastExitTime = {0x88DC0A5C9900C000};
    empty.lastFlushTime = 0.5f;
    empty.time = 0.5f;
    all.push_back({"empty.save", empty});

    GlobalSaveData nulls;
    nulls.levelId = 42;
    nulls.gameTime = 0.5f;
    nulls.lastExitTime = {0x08C12266DD192000};
    nulls.lastFlushTime = 1.25f;
    nulls.time = 2.5f;
    all.push_back({"nulls.save", nulls});

    GlobalSaveData typical;
    // Each row gives hash, json, restored and jsonSameAs, in that order.
    typical.containers = {
        {1594891052, R"({"CurrentLevelID":3,"ActualLevelID":3})", true, {}},
        {-1172237503, R"({"amount":125})", true, {}},
        {-1545948104, R"({"isUnlocked":true,"rewardedVideoWatchedAmount":0})", false, {}},
        {-427938188, R"({"value":"car_red"})", true, {}},
    };
    typical.saveObjects = std::vector<std::size_t>{0, 1, 2, 3};
    // Eight slots with a size of 4: the null entries after the fourth are the list's spare
    // capacity, and they belong to the expected values too.
    typical.saveObjectsList = SaveObjectListData{
        {0, 1, 2, 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, 4, 1, false};
    typical.gameTime = 12.5f;
    typical.lastExitTime = {0x88DC44FC802AC2F2};
    // 0x3DCCCCCD is the float nearest to 0.1.
    typical.lastFlushTime = floatFromBits(0x3DCCCCCD);
    typical.time = 7.25f;
    all.push_back({"typical.save", typical});

    GlobalSaveData unicode;
    unicode.buildId = "1.0.3 (Grün)";
    unicode.levelId = 12;
    // Four characters take 2 + 2 + 2 + 3 = 9 bytes in UTF-8, so twenty rounds make 180, and 192
    // with the JSON around them. That passes 127, so a length written in groups of seven bits
    // needs two bytes, while the count of 92 characters would fit in one.
    std::string repeated;
    for (int i = 0; i < 20; ++i)
        repeated += "äöü€";
    // The car lies outside the 16-bit range, so it takes four bytes in UTF-8 and a surrogate pair
    // in UTF-16. The last container holds an empty text, which is not the same as a null one.
    unicode.containers = {
        {840162638, R"({"value":"Grüße – 日本 🚗"})", true, {}},
        {-972132165, R"({"value":")" + repeated + R"("})", false, {}},
        {371857150, "", false, {}},
    };
    unicode.saveObjects = std::vector<std::size_t>{0, 1, 2};
    unicode.saveObjectsList = SaveObjectListData{{0, 1, 2}, 3, 1, false};
    unicode.gameTime = 3600.75f;
    unicode.lastExitTime = {0x48DDA0E24EB4C000};
    unicode.lastFlushTime = 99.5f;
    unicode.time = 100.125f;
    all.push_back({"unicode.save", unicode});

    GlobalSaveData shared;
    shared.buildId = "";
    shared.levelId = 7;
    // Container 2 names container 1 in jsonSameAs, so their texts must stay equal. Container 4 has
    // no text at all.
    shared.containers = {
        {1594891052, "", true, {}},        {-1172237503, R"({"amount":5})", true, {}},
        {99, R"({"amount":5})", false, 1}, {-427938188, "{}", true, {}},
        {5, std::nullopt, false, {}},
    };
    // Entries repeat, and the two collections differ: container 1 is only in the array, containers
    // 3 and 4 only in the list. The list also has a null inside its size of 7, at slot 3, besides
    // the two spare slots at the end.
    shared.saveObjects = std::vector<std::size_t>{0, 1, 1, 0, 2};
    shared.saveObjectsList = SaveObjectListData{
        {0, 3, 3, std::nullopt, 2, 4, 0, std::nullopt, std::nullopt}, 7, 9, false};
    // The three bit patterns in this record are negative zero, a NaN with payload 1, and positive
    // infinity. With ==, negative zero equals zero and a NaN differs even from itself, so only the
    // bits can confirm them.
    shared.gameTime = floatFromBits(0x80000000);
    shared.lastExitTime = {0xC8DCF62F4158C400};
    shared.lastFlushTime = floatFromBits(0x7FC00001);
    shared.time = floatFromBits(0x7F800000);
    all.push_back({"shared.save", shared});

    GlobalSaveData sharedArray;
    sharedArray.buildId = "1.0.0";
    sharedArray.levelId = 1;
    sharedArray.containers = {
        {1594891052, R"({"CurrentLevelID":1})", true, {}},
        {-1172237503, R"({"amount":0})", false, {}},
    };
    sharedArray.saveObjects = std::vector<std::size_t>{0, 1};
    // The flag says that the list's items are the saveObjects array itself and not a second array,
    // so both must hold the same entries.
    sharedArray.saveObjectsList = SaveObjectListData{{0, 1}, 2, 2, true};
    sharedArray.gameTime = 1.0f;
    sharedArray.lastExitTime = {0x48DDA0E24EB4C000};
    sharedArray.time = 1.0f;
    all.push_back({"shared_array.save", sharedArray});

    return all;
}

// Where two byte strings first differ, for failure messages.
inline std::string describeDifference(const std::vector<std::uint8_t>& actual,
                                      const std::vector<std::uint8_t>& expected) {
    // When one string is the start of the other, the scan stops at the shorter length: 3 bytes
    // against their first 2 reports byte 2. For equal strings it reports their common size.
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    std::ostringstream out;
    out << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte "
        << i << " (0x" << std::hex << i << ")";
    return out.str();
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SaveFixture.
inline void PrintTo(const SaveFixture& fixture, std::ostream* os) {
    *os << fixture.file;
}

}  // namespace Kestrel::testing

namespace Kestrel {

// Readable failure output for records.
inline void PrintTo(const GlobalSaveData& d, std::ostream* os) {
    // Quotes keep an empty text ("") apart from a missing one (null).
    auto text = [](const std::optional<std::string>& t) {
        return t ? "\"" + *t + "\"" : std::string("null");
    };
    // A stream of its own keeps std::hex from changing how later numbers are written to *os.
    auto bits = [](float f) {
        std::ostringstream s;
        s << f << " (0x" << std::hex << std::bit_cast<std::uint32_t>(f) << ")";
        return s.str();
    };
    *os << "{buildId " << text(d.buildId) << ", levelId " << d.levelId << ", containers [";
    for (const SavedContainerData& c : d.containers) {
        *os << "{" << c.hash << " " << text(c.json) << " " << c.restored;
        if (c.jsonSameAs) *os << " sameAs " << *c.jsonSameAs;
        *os << "}";
    }
    *os << "], saveObjects ";
    if (d.saveObjects) {
        *os << "[";
        for (std::size_t i : *d.saveObjects)
            *os << i << " ";
        *os << "]";
    } else {
        *os << "null";
    }
    *os << ", list ";
    if (d.saveObjectsList) {
        *os << "{[";
        for (const auto& i : d.saveObjectsList->items) {
            if (i) {
                *os << *i << " ";
            } else {
                *os << "- ";
            }
        }
        *os << "] size " << d.saveObjectsList->size << " version " << d.saveObjectsList->version
            << (d.saveObjectsList->itemsAreSaveObjects ? " (the saveObjects array)" : "") << "}";
    } else {
        *os << "null";
    }
    *os << ", gameTime " << bits(d.gameTime) << ", lastExitTime 0x" << std::hex
        << d.lastExitTime.raw << std::dec << ", lastFlushTime " << bits(d.lastFlushTime)
        << ", time " << bits(d.time) << "}";
}

}  // namespace Kestrel
