// The writer: records it refuses, records it writes and reads back unchanged, and the byte
// forms of null runs, text lengths and the library name. Object numbering against the runtime
// is pinned by the fixtures (shared.save in particular).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "framework/save/nrbf_format.h"
#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "framework/support/byte_edit.h"
#include "framework/support/save_fixtures.h"

namespace Kestrel {
namespace {

using testing::Bytes;

// Puts GlobalSaveData records through encodeGlobalSave and checks the refusal text, the exact
// bytes or the record decoded from them. Refused records start from typicalValues(), a copy of the
// third fixture, with one case's edit applied, so the indices and counts in the expected messages
// depend on that fixture's shape. The tables of accepted records start from a default
// GlobalSaveData instead and set just the fields under test. roundTrip() joins writer and reader,
// and its callers rely on GlobalSaveData's own equality.
GlobalSaveData typicalValues() {
    return testing::saveFixtures()[2].values;
}

// EXPECT is used because gtest's ASSERT macros need a void function. After a failure the code runs
// on and hands back a default record if nothing was decoded, so the caller's comparison normally
// fails as well.
GlobalSaveData roundTrip(const GlobalSaveData& data) {
    SaveEncodeResult encoded = encodeGlobalSave(data);
    EXPECT_TRUE(encoded.ok()) << encoded.error;
    SaveDecodeResult decoded = decodeGlobalSave(encoded.bytes);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    return decoded.data.value_or(GlobalSaveData{});
}

struct RefusedCase {
    std::string name;
    std::function<void(GlobalSaveData&)> change;
    std::string reason;
};

TEST(SaveWriter, RefusesRecordsItCouldNotReadBack) {
    // The expected messages need a fixture with four containers and eight list slots: index 4 is
    // the first past the containers, and 9 the first size past the slots, since a size may equal
    // the slot count.
    const RefusedCase cases[] = {
        {"array index out of range", [](GlobalSaveData& d) { (*d.saveObjects)[1] = 9; },
         "saveObjects[1] refers to container 9 of 4"},
        {"list index out of range", [](GlobalSaveData& d) { d.saveObjectsList->items[5] = 4; },
         "saveObjectsList.items[5] refers to container 4 of 4"},
        {"containers out of order",
         [](GlobalSaveData& d) {
             // Containers must be numbered in the order they are first referred to. Here slot 0
             // meets container 1 while container 0 is still unseen; all four are referred to, so
             // the order alone is wrong.
             d.saveObjects = std::vector<std::size_t>{1, 0, 2, 3};
         },
         "saveObjects[0] refers first to containers[1] before containers[0]"},
        {"unreferenced container", [](GlobalSaveData& d) { d.containers.push_back({}); },
         "containers[4] is not referred to"},
        {"size above the slots", [](GlobalSaveData& d) { d.saveObjectsList->size = 9; },
         "saveObjectsList.size 9 is outside 0..8"},
        {"negative size", [](GlobalSaveData& d) { d.saveObjectsList->size = -1; },
         "saveObjectsList.size -1 is outside"},
        {"capacity above the limit",
         [](GlobalSaveData& d) { d.saveObjectsList->items.resize(kMaxSaveListCapacity + 1); },
         "saveObjectsList capacity 1048577 is above the limit 1048576"},
        {"invalid UTF-8 json", [](GlobalSaveData& d) { d.containers[1].json = "ok\xC3("; },
         "containers[1].json is not valid UTF-8 (byte 2)"},
        {"surrogate in buildId", [](GlobalSaveData& d) { d.buildId = "\xED\xA0\x80"; },
         "buildId is not valid UTF-8"},
        {"link on a null text",
         [](GlobalSaveData& d) {
             d.containers[1].json.reset();
             d.containers[1].jsonSameAs = 0;
         },
         "containers[1].jsonSameAs is set but json is null"},
        {"link on an empty text",
         [](GlobalSaveData& d) {
             // The two texts match and the link points backwards, so being empty is the one thing
             // wrong with it.
             d.containers[0].json = "";
             d.containers[1].json = "";
             d.containers[1].jsonSameAs = 0;
         },
         "json is empty"},
        {"link to a later container", [](GlobalSaveData& d) { d.containers[0].jsonSameAs = 1; },
         "containers[0].jsonSameAs must name an earlier container"},
        {"link to another text", [](GlobalSaveData& d) { d.containers[1].jsonSameAs = 0; },
         "names containers[0], which holds a different text"},
        {"link to another buildId",
         [](GlobalSaveData& d) {
             d.buildId = "1.0";
             d.containers[0].jsonSameAs = kBuildIdText;
         },
         "names buildId, which holds a different text"},
        {"link through a link",
         [](GlobalSaveData& d) {
             // All three texts are equal, so only the chain from 2 to 1 to 0 is at fault. A link
             // has to name the entry that holds the text itself, which for container 2 is 0.
             d.containers[1].json = d.containers[0].json;
             d.containers[2].json = d.containers[0].json;
             d.containers[1].jsonSameAs = 0;
             d.containers[2].jsonSameAs = 1;
         },
         "which repeats an earlier text itself"},
        {"shared slot array that differs",
         [](GlobalSaveData& d) { d.saveObjectsList->itemsAreSaveObjects = true; },
         "itemsAreSaveObjects is set but items differ from saveObjects"},
        {"shared slot array without an array",
         [](GlobalSaveData& d) {
             d.saveObjects.reset();
             d.saveObjectsList->itemsAreSaveObjects = true;
         },
         "itemsAreSaveObjects is set but saveObjects is null"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalSaveData data = typicalValues();
        c.change(data);
        std::string error = checkGlobalSaveData(data);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        SaveEncodeResult encoded = encodeGlobalSave(data);
        // The encoder must give the same message as the check and no bytes, so a refused record
        // leaves nothing that could be taken for a file.
        EXPECT_EQ(encoded.error, error);
        EXPECT_TRUE(encoded.bytes.empty());
    }
}

TEST(SaveWriter, RefusesAnUnusableLibraryName) {
    EXPECT_FALSE(encodeGlobalSave(typicalValues(), "").ok());
    EXPECT_FALSE(encodeGlobalSave(typicalValues(), "Kestrel\xFF").ok());
}

struct RecordCase {
    std::string name;
    std::function<void(GlobalSaveData&)> build;
};

// Records the fixtures do not cover, each read back unchanged.
TEST(SaveWriter, WritesRecordsThatReadBackUnchanged) {
    const RecordCase cases[] = {
        {"only a list",
         [](GlobalSaveData& d) {
             d.containers = {{1, "a", false, {}}, {2, std::nullopt, true, {}}};
             // The values are slots, size, version and the shared flag. Size 3 counts the null
             // slot in the middle, and version 4 may be above the slot count.
             d.saveObjectsList = SaveObjectListData{{0, std::nullopt, 1}, 3, 4, false};
         }},
        {"list-only containers after shared ones",
         [](GlobalSaveData& d) {
             d.containers = {{1, "a", false, {}}, {2, "b", true, {}}, {3, "c", true, {}}};
             d.saveObjects = std::vector<std::size_t>{0};
             // References are followed through the array first and then the list. The array has
             // already met container 0, so 1, 0, 2 brings in 1 and then 2 in order; the list alone
             // would break the order rule.
             d.saveObjectsList = SaveObjectListData{{1, 0, 2}, 3, 3, false};
         }},
        {"json linked to buildId",
         [](GlobalSaveData& d) {
             d.buildId = "same";
             // Container 1 repeats the text without a link. Equal texts may stay unlinked, and the
             // reader has to bring back that difference.
             d.containers = {{1, "same", false, kBuildIdText}, {2, "same", false, {}}};
             d.saveObjects = std::vector<std::size_t>{0, 1};
         }},
        {"many empty texts",
         [](GlobalSaveData& d) {
             d.buildId = "";
             d.containers = {{1, "", false, {}}, {2, "x", false, {}}, {3, "", false, {}}};
             d.saveObjects = std::vector<std::size_t>{0, 1, 2};
         }},
        {"empty array and no list",
         [](GlobalSaveData& d) { d.saveObjects = std::vector<std::size_t>{}; }},
        {"empty shared slot array",
         [](GlobalSaveData& d) {
             d.saveObjects = std::vector<std::size_t>{};
             // An empty array can be shared, unlike a null one: both sides hold zero slots, so
             // they agree.
             d.saveObjectsList = SaveObjectListData{{}, 0, 0, true};
         }},
        {"the same container twice in a row",
         [](GlobalSaveData& d) {
             d.containers = {{1, "a", false, {}}};
             d.saveObjects = std::vector<std::size_t>{0, 0, 0};
             d.saveObjectsList = SaveObjectListData{{0, 0, std::nullopt}, 2, 2, false};
         }},
        {"times and floats at their edges",
         [](GlobalSaveData& d) {
             d.lastExitTime = SaveDateTime::fromBits(SaveDateTime::kTicksMask, 3);
             // 0xFFFFFFFF is a NaN, 0x00000001 the smallest positive subnormal and 0xFF800000
             // negative infinity. A NaN is unequal to itself under plain float comparison, so this
             // case relies on the record's equality treating matching NaNs as equal.
             d.gameTime = testing::floatFromBits(0xFFFFFFFF);
             d.lastFlushTime = testing::floatFromBits(0x00000001);
             d.time = testing::floatFromBits(0xFF800000);
             d.levelId = INT32_MIN;
         }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalSaveData data;
        c.build(data);
        ASSERT_EQ(checkGlobalSaveData(data), "");
        EXPECT_EQ(roundTrip(data), data);
    }
}

Bytes tail(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end());
}

TEST(SaveWriter, WritesNullRunsInTheirShortestForm) {
    struct RunCase {
        std::size_t nulls;
        Bytes lastBytes;  // the run, then the end record
    };
    // One null is the single byte 0x0A. From 2 to 255 the count follows 0x0D in one byte, and from
    // 256 on it follows 0x0E in four, low byte first: 70000 is 0x00011170, stored as 70 11 01 00.
    const RunCase cases[] = {
        {1, {0x0A, 0x0B}},
        {2, {0x0D, 0x02, 0x0B}},
        {255, {0x0D, 0xFF, 0x0B}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00, 0x0B}},
        {70000, {0x0E, 0x70, 0x11, 0x01, 0x00, 0x0B}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.nulls);
        GlobalSaveData data;
        data.containers = {{1, "a", true, {}}};
        data.saveObjects = std::vector<std::size_t>{0};  // so the slot array is the last record
        SaveObjectListData list{{0}, 1, 1, false};
        // resize adds empty slots after the one in use, so the run is exactly c.nulls long: 256
        // nulls make 257 slots.
        list.items.resize(1 + c.nulls);
        data.saveObjectsList = list;
        SaveEncodeResult encoded = encodeGlobalSave(data);
        ASSERT_TRUE(encoded.ok()) << encoded.error;
        EXPECT_EQ(tail(encoded.bytes, c.lastBytes.size()), c.lastBytes);
        EXPECT_EQ(roundTrip(data), data);
    }
}

TEST(SaveWriter, PrefixesTextsWithTheirUtf8ByteCount) {
    // With the default library the root's values start at 0x194; a buildId string record puts
    // its length prefix at 0x199.
    constexpr std::size_t kPrefixOffset = 0x199;
    std::string cars;
    // Each car is four bytes in UTF-8 and two units in UTF-16, so counting characters (32) or
    // units (64) would give a one-byte prefix and fail.
    for (int i = 0; i < 32; ++i)
        cars += "🚗";
    struct PrefixCase {
        std::string text;
        Bytes prefix;
    };
    // The prefix holds seven bits per byte, low group first, with the high bit set while more
    // follow: 192 leaves 0x40, stored as 0xC0, and then 192 >> 7 = 1. The lengths include both
    // sides of the steps to two and three bytes, and the first that needs four.
    const PrefixCase cases[] = {
        {"", {0x00}},
        {std::string(127, 'a'), {0x7F}},
        {std::string(128, 'a'), {0x80, 0x01}},
        {cars, {0x80, 0x01}},  // 32 characters, 128 bytes
        {std::string(192, 'a'), {0xC0, 0x01}},
        {std::string(16383, 'a'), {0xFF, 0x7F}},
        {std::string(16384, 'a'), {0x80, 0x80, 0x01}},
        {std::string(2097152, 'a'), {0x80, 0x80, 0x80, 0x01}},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.text.size());
        GlobalSaveData data;
        data.buildId = c.text;
        SaveEncodeResult encoded = encodeGlobalSave(data);
        ASSERT_TRUE(encoded.ok()) << encoded.error;
        ASSERT_GT(encoded.bytes.size(), kPrefixOffset + c.prefix.size());
        // 0x199 - 5 is 0x194: the record's type byte comes first, then four bytes of object id,
        // then the prefix.
        EXPECT_EQ(encoded.bytes[kPrefixOffset - 5], 0x06);  // a string record
        EXPECT_EQ(Bytes(encoded.bytes.begin() + kPrefixOffset,
                        encoded.bytes.begin() +
                            static_cast<std::ptrdiff_t>(kPrefixOffset + c.prefix.size())),
                  c.prefix);
        EXPECT_EQ(roundTrip(data), data);
    }
}

bool contains(const Bytes& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(SaveWriter, NamesTheGivenLibraryInTheLibraryRecordAndTheListType) {
    const std::string library =
        "Other.Module, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
    SaveEncodeResult encoded = encodeGlobalSave(typicalValues(), library);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    EXPECT_TRUE(contains(encoded.bytes, nrbf::listTypeName(library)));
    // With another library given, no record may still carry this text.
    EXPECT_FALSE(contains(encoded.bytes, "Kestrel.Game"));
    SaveDecodeResult decoded = decodeGlobalSave(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.libraryName, library);
    EXPECT_EQ(*decoded.data, typicalValues());
}

}  // namespace
}  // namespace Kestrel
