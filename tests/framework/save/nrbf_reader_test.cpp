// The reader on damaged and unusual input. Offsets refer to typical.save: the header (0x000),
// library (0x011), root record (0x05A, its values at 0x194), saveObjects array (0x1B7), list
// (0x1F9), the four containers (0x2D1, 0x353, 0x375, 0x3BB), the list's slot array (0x3E2) and
// the end record (0x426).

#include <gtest/gtest.h>

#include <string>

#include "framework/save/nrbf_format.h"
#include "framework/save/nrbf_reader.h"
#include "framework/support/byte_edit.h"
#include "framework/support/save_fixtures.h"

namespace Kestrel {
namespace {

using testing::Bytes;
using testing::patched;
using testing::replaced;

Bytes typical() {
    return testing::readSaveFixture("typical.save");
}

GlobalSaveData typicalValues() {
    // The index relies on the order of the fixture table: entry 2 must stay the one that describes
    // typical.save.
    return testing::saveFixtures()[2].values;
}

struct DamageCase {
    std::string name;
    Bytes bytes;
    // This is where the reader reports the problem, which is often not the byte that was changed.
    // The class name is damaged at its last letter, 0x071, but the report points at 0x5F, where
    // the string begins with its length prefix.
    std::size_t offset;
    // Only a part of the message has to be given; the test searches for it in the full error text.
    std::string reason;
};

std::vector<DamageCase> damageCases() {
    const Bytes t = typical();
    // The whole file is 0x427 = 1063 bytes, so the extra byte sits at offset 1063, just after the
    // end record.
    Bytes trailing = t;
    trailing.push_back(0x00);
    // Dropping the last byte removes exactly the end record, which is one byte long at 0x426 =
    // 1062.
    Bytes noEnd(t.begin(), t.end() - 1);
    // As used here, patched overwrites bytes in place, while replaced swaps a given number of
    // bytes for others and may shift what follows; with a count of 0 it only inserts. The null in
    // saveObjects needs both: the array length becomes 5, then a null goes in at 0x1F9, right
    // after the four references of 5 bytes that start at 0x1E5. For the id defined twice, byte 722
    // is 0x2D2, the id field of the container record at 0x2D1.
    return {
        {"empty file", {}, 0, "the file is empty"},
        {"not a header", patched(t, 0x000, {0x01}), 0, "not a save file"},
        {"version", patched(t, 0x009, {0x02}), 9, "stream version 2.0 is not 1.0"},
        {"root id zero", patched(t, 0x001, {0x00}), 1, "root id 0 is not positive"},
        {"prefix over 5 bytes", replaced(t, 0x05F, 1, {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), 0x5F,
         "the length prefix is longer than 5 bytes"},
        {"length above 2^31-1", replaced(t, 0x05F, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), 0x5F,
         "is above 2^31-1"},
        {"text past the end", replaced(t, 0x05F, 1, {0xFF, 0xFF, 0xFF, 0x7F}), 0x5F,
         "runs past the end of the file"},
        {"invalid UTF-8", patched(t, 0x32C, {0xFF}), 0x32C, "string is not valid UTF-8"},
        {"overlong UTF-8", patched(t, 0x32C, {0xC0, 0x80}), 0x32C, "string is not valid UTF-8"},
        {"encoded surrogate", patched(t, 0x32C, {0xED, 0xA0, 0x80}), 0x32C, "not valid UTF-8"},
        {"unknown class", patched(t, 0x071, {'f'}), 0x5F, "unknown class \"Kestrel.GlobalSavf\""},
        {"member count", patched(t, 0x072, {0x07}), 0x72,
         "Kestrel.GlobalSave has 7 members, expected 8"},
        {"unknown member", patched(t, 0x07D, {'x'}), 0x76,
         "Kestrel.GlobalSave has no member \"buildIx\""},
        {"member twice", patched(t, 0x07F, {'b', 'u', 'i', 'l', 'd', 'I', 'd'}), 0x7E,
         "member \"buildId\" appears twice"},
        {"wrong binary type", patched(t, 0x0DC, {0x02}), 0xDC,
         "member buildId of Kestrel.GlobalSave has binary type 2, expected 1"},
        {"unknown binary type", patched(t, 0x0DC, {0x09}), 0xDC, "unknown binary type 9"},
        {"wrong primitive type", patched(t, 0x0E4, {0x09}), 0xE4,
         "member levelId of Kestrel.GlobalSave has primitive type 9, expected 8"},
        {"unknown primitive type", patched(t, 0x0E4, {0x04}), 0xE4, "unknown primitive type 4"},
        {"wrong array type", patched(t, 0x0E6, {'X'}), 0xE5,
         "member saveObjects of Kestrel.GlobalSave has type \"Xestrel.SavedDataContainer[]\""},
        {"wrong list type", patched(t, 0x108, {'X'}), 0x106,
         "member saveObjectsList of Kestrel.GlobalSave has type \"Xystem."},
        {"undefined library", patched(t, 0x190, {0x07}), 0x190,
         "library id 7 names no earlier library record"},
        {"library id zero", patched(t, 0x012, {0x00}), 0x12, "library id 0 is not positive"},
        {"undefined reference", patched(t, 0x19A, {0x63}), 0x199,
         "reference to object 99, which no record defines"},
        {"reference to id zero", patched(t, 0x19A, {0x00}), 0x19A,
         "reference to id 0, which is not positive"},
        {"reference to the wrong kind", patched(t, 0x19A, {0x04}), 0x199,
         "saveObjects refers to object 4, which is a list, not an array"},
        {"member holds a string", replaced(t, 0x199, 5, {0x06, 0x63, 0x00, 0x00, 0x00, 0x00}),
         0x199, "member saveObjects holds a string"},
        {"root is a container", patched(t, 0x001, {0x05}), 1,
         "the root object 5 is a Kestrel.SavedDataContainer, not a Kestrel.GlobalSave"},
        {"root undefined", patched(t, 0x001, {0x63}), 1,
         "the root object 99 is not defined by any record"},
        {"unknown record", patched(t, 0x1B7, {0x20}), 0x1B7, "unknown record type 32"},
        {"unused record", patched(t, 0x1B7, {0x08}), 0x1B7, "record type 8 is not used"},
        {"remoting record", patched(t, 0x1B7, {0x15}), 0x1B7, "record type 21 is not used"},
        {"class without types", patched(t, 0x1B7, {0x03}), 0x1B7, "(a class without member types)"},
        {"second header", patched(t, 0x1B7, {0x00}), 0x1B7, "a second stream header"},
        {"null outside an object", patched(t, 0x1B7, {0x0A}), 0x1B7, "outside any object"},
        {"array kind", patched(t, 0x1BC, {0x01}), 0x1BC, "array kind 1 is not used"},
        {"array rank", patched(t, 0x1BD, {0x02}), 0x1BD, "array rank 2, expected 1"},
        {"negative array length", patched(t, 0x1C1, {0xFF, 0xFF, 0xFF, 0xFF}), 0x1C1,
         "array length -1 is negative"},
        {"array item type", patched(t, 0x1C5, {0x02}), 0x1C5, "array item binary type 2"},
        {"array of another class", patched(t, 0x1C7, {'X'}), 0x1C6,
         "array of \"Xestrel.SavedDataContainer\""},
        {"array item is a string", replaced(t, 0x1E5, 5, {0x06, 0x63, 0x00, 0x00, 0x00, 0x00}),
         0x1E5, "array item is a string"},
        {"item refers to a string", patched(t, 0x1E6, {0x0A}), 0x1E5,
         "saveObjects item 0 refers to object 10, which is a string, not a "
         "Kestrel.SavedDataContainer"},
        {"null in saveObjects", replaced(patched(t, 0x1C1, {0x05}), 0x1F9, 0, {0x0A}), 0x1F9,
         "saveObjects item 4 is null"},
        {"null run past the end", patched(t, 0x425, {0x05}), 0x424,
         "a run of 5 nulls goes past the end of the array (4 of 8 items left)"},
        {"long null run past the end", replaced(t, 0x424, 2, {0x0E, 0xFF, 0xFF, 0xFF, 0x7F}), 0x424,
         "a run of 2147483647 nulls goes past the end of the array"},
        {"null run of zero", patched(t, 0x425, {0x00}), 0x424, "null run of 0"},
        {"size above the slots", patched(t, 0x2C9, {0x09}), 0x2C9,
         "list _size 9 is larger than its _items length 8"},
        {"negative size", patched(t, 0x2C9, {0xFF, 0xFF, 0xFF, 0xFF}), 0x2C9,
         "list _size -1 is negative"},
        {"null slot array", replaced(t, 0x2C4, 5, {0x0A}), 0x2C4, "saveObjectsList._items is null"},
        {"json refers to a container", replaced(t, 0x360, 20, {0x09, 0x05, 0x00, 0x00, 0x00}),
         0x360,
         "json of container 6 refers to object 5, which is a Kestrel.SavedDataContainer, not a "
         "string"},
        {"boolean value", patched(t, 0x352, {0x02}), 0x352,
         "member <Restored>k__BackingField holds boolean value 2"},
        {"id defined twice", patched(t, 0x354, {0x05}), 0x354,
         "id 5 is defined twice (first at byte 722)"},
        {"unknown metadata id", patched(t, 0x358, {0x63}), 0x358,
         "metadata id 99 names no earlier class record"},
        {"trailing byte", trailing, 1063, "1 bytes follow the end record"},
        {"no end record", noEnd, 1062, "the file ends before the end record"},
    };
}

TEST(SaveReader, RejectsDamageWithItsOffsetAndReason) {
    for (const DamageCase& c : damageCases()) {
        // The trace names the damaged case in a failure, and the checks below are EXPECTs, so one
        // wrong case does not hide the ones after it.
        SCOPED_TRACE(c.name);
        SaveDecodeResult result = decodeGlobalSave(c.bytes);
        EXPECT_FALSE(result.ok());
        const std::string where = "byte " + std::to_string(c.offset) + ": ";
        // The error must begin with this exact text. Including the colon and space keeps an offset
        // of 1 from matching a report at byte 18.
        EXPECT_EQ(result.error.substr(0, where.size()), where) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(SaveReader, RejectsEveryTruncation) {
    for (const char* file : {"typical.save", "unicode.save", "shared.save", "shared_array.save"}) {
        const Bytes whole = testing::readSaveFixture(file);
        // The full length is left out because the whole file is valid. The longest cut lacks one
        // byte, the shortest is empty.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            SaveDecodeResult result = decodeGlobalSave(cut);
            // A fatal check stops at the first bad length; otherwise one mistake could print a
            // failure for hundreds of lengths.
            ASSERT_FALSE(result.ok()) << file << " cut to " << length << " bytes";
            ASSERT_TRUE(result.error.starts_with("byte ")) << result.error;
        }
    }
}

// Equivalent spellings of the same content that other writers may produce.
TEST(SaveReader, AcceptsOtherEncodingsOfTheSameContent) {
    const Bytes t = typical();
    struct Variant {
        std::string name;
        Bytes bytes;
    };
    // The run at 0x424 stands for 4 nulls, and the other spellings add up to the same: one long
    // run of 4, four single nulls, or 1 + 1 + 2. The bytes 0x92 0x00 decode to 0x12 + 0 * 128 =
    // 18, the length of "Kestrel.GlobalSave". Records refer to each other by id and not by
    // position, so the changed lengths do no harm.
    const Variant variants[] = {
        {"null run as one long run", replaced(t, 0x424, 2, {0x0E, 0x04, 0x00, 0x00, 0x00})},
        {"null run as single nulls", replaced(t, 0x424, 2, {0x0A, 0x0A, 0x0A, 0x0A})},
        {"null run split", replaced(t, 0x424, 2, {0x0D, 0x01, 0x0A, 0x0D, 0x02})},
        {"length prefix not minimal", replaced(t, 0x05F, 1, {0x92, 0x00})},
        {"another header id", patched(t, 0x005, {0x00, 0x00, 0x00, 0x00})},
    };
    for (const Variant& v : variants) {
        SaveDecodeResult result = decodeGlobalSave(v.bytes);
        ASSERT_TRUE(result.ok()) << v.name << ": " << result.error;
        EXPECT_EQ(*result.data, typicalValues()) << v.name;
    }
}

// Records may come in any order once their metadata and library are known; containers are
// numbered by where the array and the list refer to them, not by where their records sit.
TEST(SaveReader, ResolvesRecordsInAnyOrder) {
    const Bytes t = typical();
    // The end offset is exclusive, so one record's end is the next one's start in the table below.
    auto slice = [&](std::size_t from, std::size_t to) {
        return Bytes(t.begin() + static_cast<std::ptrdiff_t>(from),
                     t.begin() + static_cast<std::ptrdiff_t>(to));
    };
    // The ranges follow one another without a gap from 0 to the end of the file. The numbers in
    // the remarks are the indices used in the order below.
    const std::vector<std::pair<std::size_t, std::size_t>> records = {
        {0x000, 0x011},  // 0 header
        {0x011, 0x05A},  // 1 library
        {0x05A, 0x1B7},  // 2 root
        {0x1B7, 0x1F9},  // 3 saveObjects array
        {0x1F9, 0x2D1},  // 4 list
        {0x2D1, 0x353},  // 5 container 5 (with the metadata)
        {0x353, 0x375},  // 6 container 6
        {0x375, 0x3BB},  // 7 container 7
        {0x3BB, 0x3E2},  // 8 container 8
        {0x3E2, 0x426},  // 9 the list's slot array
        {0x426, 0x427},  // 10 end
    };
    // Some places are fixed: the header is first, the library comes before the records that name
    // it, container 5 comes before 8, 7 and 6, which reuse its metadata, and the end record is
    // last. The slot array now precedes the containers it refers to and the root comes after its
    // array and list, so references point both forwards and backwards.
    const std::vector<int> order = {0, 1, 9, 5, 8, 7, 4, 6, 3, 2, 10};
    Bytes shuffled;
    for (int i : order) {
        Bytes part = slice(records[i].first, records[i].second);
        shuffled.insert(shuffled.end(), part.begin(), part.end());
    }
    // Equal sizes guard the table itself: a skipped or repeated record would otherwise look like a
    // fault of the reader.
    ASSERT_EQ(shuffled.size(), t.size());
    SaveDecodeResult result = decodeGlobalSave(shuffled);
    ASSERT_TRUE(result.ok()) << result.error;
    // The container records now arrive as 5, 8, 7, 6, yet the expected values are those of the
    // unshuffled file.
    EXPECT_EQ(*result.data, typicalValues());
}

// The runtime's reader matches members by name, so files with another member order load.
TEST(SaveReader, MatchesMembersByName) {
    using nrbf::listTypeName;
    // The library name is unlike the real one on purpose: the reader accepts it and returns it in
    // the result.
    const std::string library =
        "Some.Other.Module, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    testing::StreamBytes s;
    // Stream header: record type 0, root id 1, header id -1, version 1.0.
    s.u8(0).i32(1).i32(-1).i32(1).i32(0);
    // Library record with id 2; the class records and the array below refer to it by that number.
    s.u8(12).i32(2).text(library);
    // Class record for object 1, the root named in the header, announcing 8 members.
    s.u8(5).i32(1).text("Kestrel.GlobalSave").i32(8);
    for (const char* name : {"<Time>k__BackingField", "lastFlushTime", "lastExitTime", "gameTime",
                             "saveObjectsList", "saveObjects", "levelId", "buildId"}) {
        s.text(name);
    }
    // One binary type per member, in the order of the names above: four primitives, the list, the
    // array, another primitive and the string. These must be reordered together with the names.
    for (std::uint8_t type : {0, 0, 0, 0, 3, 4, 0, 1})
        s.u8(type);
    // Only the types that need more detail have an entry here, still in member order: the four
    // primitives, the list's type name, the array's class with its library id, and the primitive
    // type of levelId. The string has none. The last number is the library id of the root class
    // itself.
    s.u8(11).u8(11).u8(13).u8(11).text(listTypeName(library));
    s.text("Kestrel.SavedDataContainer[]").i32(2).u8(8).i32(2);
    // The values follow in the same order as the names: time, lastFlushTime, lastExitTime and
    // gameTime.
    s.f32(3.5f).f32(2.25f).u64(0x48DDA0E24EB4C000).f32(1.5f);
    s.u8(10);                  // saveObjectsList: null
    // Object 3 is defined only after the root record, so this reference can be resolved only once
    // more of the stream has been read.
    s.u8(9).i32(3);            // saveObjects
    s.i32(-5);                 // levelId
    s.u8(6).i32(4).text("b");  // buildId
    // Array record with id 3: kind 0, rank 1, length 1, items of the container class from library
    // 2. Its one item refers ahead to object 5.
    s.u8(7).i32(3).u8(0).i32(1).i32(1).u8(4).text("Kestrel.SavedDataContainer").i32(2);
    s.u8(9).i32(5);
    s.u8(5).i32(5).text("Kestrel.SavedDataContainer").i32(3);
    s.text("json").text("<Restored>k__BackingField").text("hash");
    // Binary types for a string and two primitives, then the primitive types of the two, 1 for the
    // boolean and 8 for the integer, then the library id. The values below follow in this order:
    // the text, true and 77.
    s.u8(1).u8(0).u8(0).u8(1).u8(8).i32(2);
    s.u8(6).i32(6).text("{}").u8(1).i32(77);
    s.u8(11);

    SaveDecodeResult result = decodeGlobalSave(s.bytes());
    ASSERT_TRUE(result.ok()) << result.error;
    GlobalSaveData expected;
    expected.buildId = "b";
    expected.levelId = -5;
    expected.containers = {{77, "{}", true, {}}};
    // The entries are positions in containers, not ids from the stream: object 5 is the first
    // container, so it becomes 0.
    expected.saveObjects = std::vector<std::size_t>{0};
    expected.gameTime = 1.5f;
    expected.lastExitTime = {0x48DDA0E24EB4C000};
    expected.lastFlushTime = 2.25f;
    expected.time = 3.5f;
    EXPECT_EQ(*result.data, expected);
    EXPECT_EQ(result.libraryName, library);
}

TEST(SaveReader, RefusesListsAboveTheCapacityLimit) {
    // 0x424: one null run record can claim two billion slots in five bytes.
    const Bytes bytes = replaced(patched(typical(), 0x3EC, {0x00, 0x00, 0x20, 0x00}), 0x424, 2,
                                 {0x0E, 0xFC, 0xFF, 0x1F, 0x00});
    SaveDecodeResult result = decodeGlobalSave(bytes);
    ASSERT_FALSE(result.ok());
    // The limit 1048576 is 2^20, and the claimed capacity is twice that.
    EXPECT_NE(result.error.find("saveObjectsList capacity 2097152 is above the limit 1048576"),
              std::string::npos)
        << result.error;
}

// Empty texts are one object in the runtime, so a reference to an empty string is not kept as
// a link; a reference to another text is.
TEST(SaveReader, LinksOnlyNonEmptySharedTexts) {
    SaveDecodeResult shared = decodeGlobalSave(testing::readSaveFixture("shared.save"));
    ASSERT_TRUE(shared.ok()) << shared.error;
    const auto& containers = shared.data->containers;
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(containers.size(), 5u);
    EXPECT_EQ(containers[0].json, "");
    EXPECT_FALSE(containers[0].jsonSameAs);
    // The link is the position of the earlier container whose text is shared: container 2 uses the
    // same string object as container 1.
    EXPECT_EQ(containers[2].jsonSameAs, std::optional<std::size_t>(1));
}

}  // namespace
}  // namespace Kestrel
