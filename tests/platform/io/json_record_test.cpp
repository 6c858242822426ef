/*
 * Checks that records survive the trip to JSON text and back, and that bad text is refused with
 * the path of the field at fault. A record lists its keys in a fields() template, which serves
 * writing and reading alike, so both sides agree on names and order. Numbers are compared by their
 * bits where equality would hide a difference. Reading either succeeds or leaves the record as it
 * was, and tests fill records with marker values first to prove it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"
#include "platform/io/json_record.h"

namespace gridlock {
namespace {

using ::testing::HasSubstr;

// The strings passed to the visitor are the JSON keys, and the order of the calls is the order in
// which they are written. Renaming a member is harmless, but changing its string makes older text
// lose that value.
struct LevelSave {
    int CurrentLevelID = 0;
    int ActualLevelID = 0;
    template <class V>
    void fields(V& v) {
        v("CurrentLevelID", CurrentLevelID);
        v("ActualLevelID", ActualLevelID);
    }
};

// Stored as its number, so Blue is written as 7. The one-byte base type sets the range on reading,
// which is why 300 is refused further down.
enum class Colour : std::uint8_t { Red = 1, Blue = 7 };

struct Slot {
    std::string name;
    float weight = 0.f;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("weight", weight);
    }
    bool operator==(const Slot&) const = default;
};

// Puts the supported kinds of field side by side, including nested lists and records. vector<bool>
// is there because its elements are proxies and not real bool references, so code written for
// other vectors may not fit it.
struct Everything {
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    float ratio = 0.f;
    double precise = 0.0;
    std::string label;
    Colour colour = Colour::Red;
    std::vector<int> ids;
    std::vector<bool> switches;
    std::vector<std::vector<float>> grid;
    Slot main;
    std::vector<Slot> slots;
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("label", label);
        v("colour", colour);
        v("ids", ids);
        v("switches", switches);
        v("grid", grid);
        v("main", main);
        v("slots", slots);
    }
    bool operator==(const Everything&) const = default;
};

// With a single field the whole JSON text is short enough to compare exactly.
struct OneFloat {
    float value = 0.f;
    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

struct OneDouble {
    double value = 0.0;
    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

struct OneString {
    std::string value;
    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

TEST(JsonRecordWrite, CompactInDeclarationOrder) {
    LevelSave save{3, 3};
    EXPECT_EQ(JsonRecord::write(save), R"({"CurrentLevelID":3,"ActualLevelID":3})");

    Everything e;
    e.flag = true;
    e.count = -12;
    // The lowest 64-bit value has no positive counterpart, so writing it by negating and adding a
    // minus sign would overflow.
    e.big = std::numeric_limits<std::int64_t>::min();
    e.ratio = 0.5f;
    e.precise = 0.1;
    e.label = "hi";
    e.colour = Colour::Blue;
    e.ids = {1, 2};
    e.switches = {true, false};
    e.grid = {{1.5f}, {}};
    // A whole float is written without a fraction, so 2.f appears as 2 in the text below and has
    // to be accepted again as a float.
    e.main = {"m", 2.f};
    e.slots = {{"a", 0.25f}};
    EXPECT_EQ(JsonRecord::write(e),
              R"({"flag":true,"count":-12,"big":-9223372036854775808,"ratio":0.5,)"
              R"("precise":0.1,"label":"hi","colour":7,"ids":[1,2],"switches":[true,false],)"
              R"("grid":[[1.5],[]],"main":{"name":"m","weight":2},"slots":[{"name":"a",)"
              R"("weight":0.25}]})");
}

TEST(JsonRecordRoundTrip, EveryFieldTypeComesBackEqual) {
    Everything e;
    e.flag = true;
    e.count = std::numeric_limits<int>::max();
    e.big = std::numeric_limits<std::int64_t>::max();
    // A third has no finite decimal or binary form, so it comes back equal only if enough digits
    // are written.
    e.ratio = 1.f / 3.f;
    e.precise = 1.0 / 3.0;
    e.label = "line\nbreak";
    e.colour = Colour::Blue;
    e.ids = {-1, 0, 1};
    e.switches = {false, true, true};
    e.grid = {{0.1f, 0.2f}, {}, {3.f}};
    e.main = {"main", 9.75f};
    e.slots = {{"x", 1e-7f}, {"y", -2.f}};
    Everything back;
    std::string error;
    ASSERT_TRUE(JsonRecord::read(JsonRecord::write(e), back, &error)) << error;
    EXPECT_EQ(back, e);
}

TEST(JsonRecordRoundTrip, FloatsAreExactInShortestForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {16777216.f, "16777216"},
        {-0.f, "-0.0"},
        {0.3f, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = JsonRecord::write(OneFloat{c.value});
        EXPECT_EQ(text, std::string(R"({"value":)") + c.text + "}");
        // Starts at a value that no case uses, so a read that changed nothing would be caught.
        OneFloat back{123.f};
        ASSERT_TRUE(JsonRecord::read(text, back));
        // Compared by bits because -0.0 equals 0.0 under ==, and the loss of the sign would go
        // unseen.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value), std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(JsonRecordRoundTrip, DoublesAreExactInShortestForm) {
    // Includes the largest double and the smallest one above zero, where a rounding slip would
    // give infinity or zero.
    for (double value : {0.1, 1e-300, 1.7976931348623157e308, 5e-324, -0.0, 123456789.125}) {
        SCOPED_TRACE(value);
        OneDouble back;
        ASSERT_TRUE(JsonRecord::read(JsonRecord::write(OneDouble{value}), back));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back.value), std::bit_cast<std::uint64_t>(value));
    }
    EXPECT_EQ(JsonRecord::write(OneDouble{0.1}), R"({"value":0.1})");
}

TEST(JsonRecordRead, FloatsConvertFromTheirOwnDigitsNotThroughDouble) {
    // Just above the midpoint between 1 and the next float: through a double it lands exactly
    // on the midpoint and then rounds to even (1.0); read directly it rounds up.
    OneFloat f;
    ASSERT_TRUE(JsonRecord::read(R"({"value":1.0000000596046447753906250001})", f));
    EXPECT_EQ(f.value, std::nextafter(1.f, 2.f));
    // Integer tokens and long integers are exact too.
    ASSERT_TRUE(JsonRecord::read(R"({"value":16777217})", f));
    // 16777217 is 2^24 + 1, which a float cannot hold. It lies halfway between 16777216 and
    // 16777218, and the tie goes to the even neighbour.
    EXPECT_EQ(f.value, 16777216.f);
    ASSERT_TRUE(JsonRecord::read(R"({"value":340282346638528859811704183484516925440})", f));
    // This integer has 39 digits, far beyond 64 bits, so it cannot be read by way of an integer
    // type.
    EXPECT_EQ(f.value, std::numeric_limits<float>::max());
}

TEST(JsonRecordNonFinite, WrittenAsNullWithWarningAndReadBackAsNaN) {
    // JSON has no spelling for either value. Both become null, so infinity does not come back as
    // infinity but as NaN.
    for (float value :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        LogCapture log;
        std::string text = JsonRecord::write(OneFloat{value});
        EXPECT_EQ(text, R"({"value":null})");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_THAT(log.lines()[0].message, HasSubstr("field \"value\" is not finite"));
        // Starts at 1 so that the NaN must come from reading null. A null is therefore not treated
        // like a missing key, which would keep the 1.
        OneFloat back{1.f};
        ASSERT_TRUE(JsonRecord::read(text, back));
        EXPECT_TRUE(std::isnan(back.value));
    }
    LogCapture log;
    Everything e;
    e.slots = {{"a", 1.f}, {"b", -std::numeric_limits<float>::infinity()}};
    JsonRecord::write(e);
    // The warning gives the full path with a zero-based index: the second slot holds the infinity.
    EXPECT_THAT(log.lines().at(0).message, HasSubstr("field \"slots[1].weight\" is not finite"));
}

TEST(JsonRecordStrings, EscapesOnlyWhatJsonNeedsAndKeepsUtf8Raw) {
    OneString s{"q\" b\\ \b\f\n\r\t \x01\x1f\x7f / é 😀"};
    EXPECT_EQ(JsonRecord::write(s),
              std::string(R"({"value":"q\" b\\ \b\f\n\r\t \u0001\u001f)") + "\x7f / é 😀\"}");
    OneString back;
    ASSERT_TRUE(JsonRecord::read(JsonRecord::write(s), back));
    EXPECT_EQ(back.value, s.value);
}

TEST(JsonRecordStrings, ReadsUnicodeEscapesIncludingSurrogatePairs) {
    OneString s;
    ASSERT_TRUE(JsonRecord::read(R"({"value":"\u00e9\u20ac\ud83d\ude00\u0000\/"})", s));
    // Eleven bytes in UTF-8: 2 + 3 + 4 for the first three characters, then the zero byte and the
    // slash.
    EXPECT_EQ(s.value, std::string("é€😀\0/", 11));
    std::string error;
    // The first half of a surrogate pair with no second half stands for no character, so the text
    // is refused instead of repaired.
    EXPECT_FALSE(JsonRecord::read(R"({"value":"\ud83d alone"})", s, &error));
    EXPECT_THAT(error, HasSubstr("malformed JSON"));
}

TEST(JsonRecordStrings, InvalidUtf8IsRepairedWithAWarning) {
    LogCapture log;
    // 0xff cannot occur in UTF-8, and 0xc3 opens a two-byte sequence that ends too early. Each is
    // replaced by the three bytes of U+FFFD, so the original bytes cannot be recovered.
    std::string text = JsonRecord::write(OneString{"ok\xff\xc3"});
    EXPECT_EQ(text, "{\"value\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[JsonRecord]: field \"value\" is not valid UTF-8; bad bytes written "
                             "as U+FFFD"));
    OneString back;
    EXPECT_TRUE(JsonRecord::read(text, back));
}

TEST(JsonRecordRead, MissingKeysKeepValuesAndUnknownKeysAreIgnored) {
    LevelSave save{5, 6};
    ASSERT_TRUE(JsonRecord::read(R"({"ActualLevelID":9,"Extra":{"x":[1,2]},"More":null})", save));
    EXPECT_EQ(save.CurrentLevelID, 5);
    EXPECT_EQ(save.ActualLevelID, 9);
    // Nested records keep their own missing fields too.
    Everything e;
    // The list of keys applies at each level: only weight is given, so name keeps its value
    // instead of being reset with a fresh Slot.
    e.main = {"keep", 4.f};
    ASSERT_TRUE(JsonRecord::read(R"({"main":{"weight":1.5}})", e));
    EXPECT_EQ(e.main, (Slot{"keep", 1.5f}));
}

TEST(JsonRecordRead, BadTextFailsNamingTheFieldAndLeavesTheRecordAlone) {
    // The expected text is a fragment of the message. The integer rows go one past the limit, such
    // as 2147483648 for a 32-bit int, and the nested rows check that the path names the exact
    // element.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"count":1,"flag":"yes"})", "field \"flag\": expected a boolean, found a string"},
        {R"({"count":1.5})",
         "field \"count\": expected an integer, found a number with a fraction"},
        {R"({"count":2147483648})",
         "field \"count\": 2147483648 is out of range for a 32-bit signed integer"},
        {R"({"big":9223372036854775808})",
         "field \"big\": 9223372036854775808 is out of range for a 64-bit"},
        {R"({"colour":300})",
         "field \"colour\": 300 is out of range for an 8-bit unsigned integer"},
        {R"({"ratio":1e39})", "field \"ratio\": 1e39 is out of range for a float"},
        {R"({"ratio":"0.5"})", "field \"ratio\": expected a number, found a string"},
        {R"({"label":7})", "field \"label\": expected a string, found an integer"},
        {R"({"ids":[1,"2"]})", "field \"ids[1]\": expected an integer, found a string"},
        {R"({"grid":[[1],[true]]})", "field \"grid[1][0]\": expected a number, found a boolean"},
        {R"({"main":[]})", "field \"main\": expected an object, found an array"},
        {R"({"slots":[{"name":"a"},{"name":1}]})", "field \"slots[1].name\": expected a string"},
        {R"({"count":1,})", "malformed JSON"},
        {R"({"count":1} trailing)", "malformed JSON"},
        {R"([1,2])", "expected a JSON object, found an array"},
        {"", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Everything e;
        // In the first case "count":1 is valid and comes before the bad flag. The 77 must still be
        // there afterwards, so values may not reach the record until the whole text has been
        // accepted.
        e.count = 77;
        e.label = "before";
        const Everything before = e;
        std::string error;
        EXPECT_FALSE(JsonRecord::read(c.text, e, &error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(e, before);
    }
}

TEST(JsonRecordRead, DeepNestingIsRefused) {
    // The brackets balance, so nothing is wrong with the syntax. The depth has to be reported, not
    // the wrong type of ids[0].
    std::string deep = R"({"ids":)" + std::string(1000, '[') + std::string(1000, ']') + "}";
    Everything e;
    std::string error;
    EXPECT_FALSE(JsonRecord::read(deep, e, &error));
    EXPECT_THAT(error, HasSubstr("nesting deeper than"));
}

}  // namespace
}  // namespace gridlock
