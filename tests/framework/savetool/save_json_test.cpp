// The savetool's JSON form of a save record: its exact shape, bit-exact floats, shared
// containers, and a clear error for each kind of bad input.

#include "savetool/save_json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "framework/support/save_fixtures.h"

namespace Kestrel::savetool {
namespace {

using Json = nlohmann::ordered_json;

// The tests below spell out this record's values, such as gameTime 12.5 and four containers, so
// the fixture at index 2 must stay the same one. The result is a copy that a test may change
// freely.
GlobalSaveData typicalValues() {
    return testing::saveFixtures()[2].values;
}

TEST(SaveJson, PrintsTheRecordInItsDocumentedShape) {
    // The comparison is on the exact text, so the order of the keys counts as well as their
    // values; ordered_json keeps them as inserted. c2 differs from the other containers in having
    // no "name" key and in being not restored.
    const std::string c0 =
        R"({"object":0,"hash":1594891052,"name":"level","json":"{\"CurrentLevelID\":3,\"ActualLevelID\":3}","restored":true})";
    const std::string c1 =
        R"({"object":1,"hash":-1172237503,"name":"currency:0","json":"{\"amount\":125}","restored":true})";
    const std::string c2 =
        R"({"object":2,"hash":-1545948104,"json":"{\"isUnlocked\":true,\"rewardedVideoWatchedAmount\":0}","restored":false})";
    const std::string c3 =
        R"({"object":3,"hash":-427938188,"name":"Store Type: Cars","json":"{\"value\":\"car_red\"}","restored":true})";
    const std::string all = c0 + "," + c1 + "," + c2 + "," + c3;
    // The same four texts appear in both lists, with the same object numbers, because both lists
    // refer to the same containers. The items array prints its unused slots too: four containers
    // and four nulls make 8 slots, while size stays 4.
    const std::string expected = R"({"buildId":null,"levelId":0,"saveObjects":[)" + all +
                                 R"(],"saveObjectsList":{"items":[)" + all +
                                 R"(,null,null,null,null],"size":4,"version":1},"gameTime":12.5,)"
                                 R"("lastExitTime":{"ticks":638461098452501234,"kind":"Local"},)"
                                 R"("lastFlushTime":0.1,"time":7.25})";
    EXPECT_EQ(saveToJson(typicalValues()).dump(), expected);
}

TEST(SaveJson, PrintsFloatsShortestAndReadsThemBackBitExact) {
    // The value is given as bits because a float comparison is too weak here: -0.0 equals 0.0, and
    // a NaN does not equal even itself.
    struct FloatCase {
        std::uint32_t bits;
        std::string printed;
    };
    // The rows cover the edges: both zeros, the smallest subnormal, the largest finite float, and
    // 0x3F800001, the next float above 1. JSON has no number for a NaN or an infinity, so the last
    // two are printed as strings holding the bit pattern.
    const FloatCase cases[] = {
        {0x3DCCCCCD, "0.1"},
        {0x41480000, "12.5"},
        {0x00000000, "0.0"},
        {0x80000000, "-0.0"},
        {0x00000001, "1e-45"},
        {0x7F7FFFFF, "3.4028235e+38"},
        {0x3F800001, "1.0000001"},
        {0x4B7FFFFF, "16777215.0"},
        {0x7FC00001, "\"0x7fc00001\""},
        {0xFF800000, "\"0xff800000\""},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.printed);
        GlobalSaveData data;
        data.gameTime = testing::floatFromBits(c.bits);
        Json json = saveToJson(data);
        EXPECT_EQ(json["gameTime"].dump(), c.printed);
        // Going through dump and parse makes the value pass through text, where digits could be
        // lost.
        SaveFromJsonResult back = saveFromJson(Json::parse(json.dump()));
        ASSERT_TRUE(back.data) << back.error;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.data->gameTime), c.bits);
    }
}

TEST(SaveJson, ReadsBackEveryFixtureRecord) {
    for (const testing::SaveFixture& fixture : testing::saveFixtures()) {
        SCOPED_TRACE(fixture.file);
        // The text is indented here, so reading must not depend on the compact form.
        SaveFromJsonResult back = saveFromJson(Json::parse(saveToJson(fixture.values).dump(2)));
        ASSERT_TRUE(back.data) << back.error;
        EXPECT_EQ(*back.data, fixture.values);
    }
}

// The object number is what ties an entry in one list to the same container in the other. With it
// erased, the 4 entries of saveObjects and the 4 filled item slots become 8 containers.
TEST(SaveJson, TreatsEntriesWithoutObjectNumbersAsSeparateContainers) {
    Json json = saveToJson(typicalValues());
    for (Json& c : json["saveObjects"])
        c.erase("object");
    for (Json& c : json["saveObjectsList"]["items"]) {
        // The unused slots are null, and erasing a key from a null value throws.
        if (!c.is_null()) c.erase("object");
    }
    SaveFromJsonResult back = saveFromJson(json);
    ASSERT_TRUE(back.data) << back.error;
    ASSERT_EQ(back.data->containers.size(), 8u);
    // The entries of saveObjects take indexes 0 to 3, so the first item slot gets 4.
    EXPECT_EQ(back.data->saveObjectsList->items[0], std::optional<std::size_t>(4));
}

// One edit to a good record and the whole message it must produce.
struct BadJsonCase {
    std::string name;
    std::function<void(Json&)> change;
    std::string error;
};

TEST(SaveJson, NamesThePathAndTheProblemOfBadInput) {
    // Numbers sit just past their limits: 2147483648 is 2^31, one above the largest 32-bit int,
    // 4611686018427387904 is 2^62, and 1e39 fits a double but not a float. The kind is matched by
    // case, so "local" is refused. The last row has well-formed fields and fails on the record as
    // a whole: size 9 against 8 slots.
    const BadJsonCase cases[] = {
        {"not an object", [](Json& j) { j = Json::array(); }, "the top level: expected an object"},
        {"missing key", [](Json& j) { j.erase("time"); }, "the top level: missing key \"time\""},
        {"unknown key", [](Json& j) { j["extra"] = 1; }, "the top level: unknown key \"extra\""},
        {"level as text", [](Json& j) { j["levelId"] = "3"; }, "levelId: expected an integer"},
        {"level too large", [](Json& j) { j["levelId"] = 2147483648u; },
         "levelId: 2147483648 is out of range"},
        {"hash as float", [](Json& j) { j["saveObjects"][0]["hash"] = 1.5; },
         "saveObjects[0].hash: expected an integer"},
        {"restored as number", [](Json& j) { j["saveObjects"][1]["restored"] = 1; },
         "saveObjects[1].restored: expected true or false"},
        {"json as number", [](Json& j) { j["saveObjects"][1]["json"] = 1; },
         "saveObjects[1].json: expected a string or null"},
        {"unknown container key", [](Json& j) { j["saveObjects"][2]["hsh"] = 1; },
         "saveObjects[2]: unknown key \"hsh\""},
        {"float out of range", [](Json& j) { j["gameTime"] = 1e39; },
         "gameTime: is out of range for a 32-bit float"},
        {"float as text", [](Json& j) { j["time"] = "fast"; },
         "time: expected a number or a bit pattern like \"0x7fc00000\""},
        {"negative ticks", [](Json& j) { j["lastExitTime"]["ticks"] = -1; },
         "lastExitTime.ticks: -1 is out of range"},
        {"ticks above 62 bits", [](Json& j) { j["lastExitTime"]["ticks"] = 4611686018427387904u; },
         "lastExitTime.ticks: 4611686018427387904 is out of range"},
        {"unknown kind", [](Json& j) { j["lastExitTime"]["kind"] = "local"; },
         "lastExitTime.kind: expected \"Unspecified\", \"Utc\" or \"Local\""},
        {"repeated hour in UTC",
         [](Json& j) {
             // The record's own kind is Local, for which the repeated hour is allowed, so both
             // keys must change to reach this error.
             j["lastExitTime"]["kind"] = "Utc";
             j["lastExitTime"]["repeatedHour"] = true;
         },
         "lastExitTime.repeatedHour: only a local time can be in the repeated hour"},
        {"shared container that differs",
         [](Json& j) { j["saveObjectsList"]["items"][0]["restored"] = false; },
         "saveObjectsList.items[0]: object 0 appears earlier with different values"},
        {"link to an unknown object", [](Json& j) { j["saveObjects"][1]["jsonSameAs"] = 7; },
         "saveObjects[1].jsonSameAs: names object 7, which does not appear before this container"},
        {"slots not an array", [](Json& j) { j["saveObjectsList"]["items"] = 3; },
         "saveObjectsList.items: expected an array"},
        {"size above the slots", [](Json& j) { j["saveObjectsList"]["size"] = 9; },
         "the save cannot be written: saveObjectsList.size 9 is outside 0..8 (the number of item "
         "slots)"},
    };
    for (const BadJsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case keeps one edit from showing up in the next.
        Json json = saveToJson(typicalValues());
        c.change(json);
        SaveFromJsonResult result = saveFromJson(json);
        EXPECT_FALSE(result.data);
        EXPECT_EQ(result.error, c.error);
    }
}

}  // namespace
}  // namespace Kestrel::savetool
