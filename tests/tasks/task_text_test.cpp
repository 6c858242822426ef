// The link's texts: table names, serial checks, statements, records and the server's reply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io/json_record.h"
#include "statement.h"
#include "tasks/events_json.h"
#include "tasks/task_reply.h"
#include "tasks/task_statements.h"
#include "tasks/timers_collection.h"

namespace {

using ::testing::HasSubstr;
using namespace TaskLink;

// Characters outside the allowed set are dropped, not replaced, so "grid-lock" becomes "gridlock"
// and case is kept. The accented letter is two UTF-8 bytes and both go. A name made only of dots
// leaves an empty table name.
TEST(TaskTextTest, TableNameKeepsLettersDigitsAndUnderscores) {
    EXPECT_EQ(TableName("com.kestrel.gridlock"), "comkestrelgridlock");
    EXPECT_EQ(TableName("com.Kestrel_2.grid-lock"), "comKestrel_2gridlock");
    EXPECT_EQ(TableName("com.k\xC3\xA9strel.x; DROP TABLE t"), "comkstrelxDROPTABLEt");
    EXPECT_EQ(TableName("..."), "");
}

// SerialProblem returns an empty string for a good serial and the complaint otherwise. The limit
// is inclusive: 128 characters pass and 129 do not.
TEST(TaskTextTest, SerialsAreShortPlainText) {
    for (const char* good :
         {"R58M123", "a", "0123456789abcdef0123456789abcdef", "emulator-5554", "dev.id_1:2-3"})
        EXPECT_EQ(SerialProblem(good), "") << good;
    EXPECT_EQ(SerialProblem(std::string(128, 'x')), "");
    // The serial is a std::string so that the last case can carry a zero byte: built with length 3
    // it holds 'a', zero, 'b', while a plain literal would end at "a" and pass. "a?device" matters
    // because "?device" is what ends a serial in the server's reply.
    struct Case {
        std::string serial;
        const char* problem;
    } cases[] = {
        {"", "is empty"},
        {std::string(129, 'x'), "has 129 characters, more than 128"},
        {"it's", "holds a character other than letters, digits, '.', '_', ':' and '-'"},
        {"a b", "holds a character other than"},
        {"a?device", "holds a character other than"},
        {"caf\xC3\xA9", "holds a character other than"},
        {std::string("a\0b", 3), "holds a character other than"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(SerialProblem(c.serial), HasSubstr(c.problem)) << c.serial;
}

TEST(TaskTextTest, StatementsQuoteEveryValueWithQuotesDoubled) {
    // Each of the three quotes inside is doubled and one pair goes around the whole. That is why
    // the result ends in three: two for the last inner quote and one that closes the literal.
    EXPECT_EQ(Quote("it's 'x'"), "'it''s ''x'''");
    EXPECT_EQ(SelectAllStatement("game"), "SELECT * FROM game");
    // The JSON's double quotes pass through untouched; only single quotes are special in these
    // literals.
    EXPECT_EQ(InsertStatement("game", "{\"tasks\":[],\"taskTimer\":\"\"}", "A1"),
              "INSERT INTO game (userData, deviceSerials) VALUES "
              "('{\"tasks\":[],\"taskTimer\":\"\"}', 'A1')");
    // The serial in the WHERE clause is quoted by the same rule as the data, so o'k is written
    // 'o''k'.
    EXPECT_EQ(UpdateStatement("game", "x", "o'k"),
              "UPDATE game SET userData = 'x' WHERE deviceSerials = 'o''k'");
}

// What the link writes, the server reads back to the very values, whatever they hold.
TEST(TaskTextTest, TheServerReadsTheLinksStatementsBackExactly) {
    // The values try to end the literal early, open a comment or pass for a statement of their
    // own. The backslash before a quote checks that the reader does not take a backslash as an
    // escape, which would swallow the quote.
    const std::string values[] = {"",        "plain",
                                  "'",       "''",
                                  "it's",    "'; DROP TABLE game; --",
                                  "/* c */", "\\'",
                                  "\n\t",    "UPDATE game SET userData = 'x'"};
    taskserver::ParsedStatement select = taskserver::ParseStatement(SelectAllStatement("game"));
    ASSERT_TRUE(select.statement) << select.error;
    EXPECT_EQ(select.statement->table, "game");
    for (const std::string& data : values)
        for (const std::string& serial : {std::string("s"), std::string("o'k'")}) {
            // The serial o'k' ends in a quote, so it is written 'o''k''' and the reader must tell
            // the doubled quote from the closing one.
            SCOPED_TRACE(data + " / " + serial);
            for (const std::string& text :
                 {InsertStatement("game", data, serial), UpdateStatement("game", data, serial)}) {
                // Insert and update name the data and the serial in different places, yet both
                // must parse into the same fields.
                taskserver::ParsedStatement parsed = taskserver::ParseStatement(text);
                ASSERT_TRUE(parsed.statement) << parsed.error << " in " << text;
                EXPECT_EQ(parsed.statement->table, "game");
                EXPECT_EQ(parsed.statement->userData, data);
                EXPECT_EQ(parsed.statement->deviceSerial, serial);
            }
        }
}

TEST(TaskTextTest, RecordsHaveTheirFieldsInOrder) {
    // A fresh record has an empty timer, and the writer still puts the field out instead of
    // leaving it away.
    EventsJson record;
    record.tasks = {true, false, false};
    EXPECT_EQ(gridlock::JsonRecord::write(record),
              R"({"tasks":[true,false,false],"taskTimer":""})");
    record.taskTimer = "2025-03-10T14:05:07+01:00";
    EXPECT_EQ(gridlock::JsonRecord::write(record),
              R"({"tasks":[true,false,false],"taskTimer":"2025-03-10T14:05:07+01:00"})");
    TimersCollection timers;
    timers.timerData.push_back({"WithdrawTimer", false});
    EXPECT_EQ(gridlock::JsonRecord::write(timers),
              R"({"timerData":[{"timerName":"WithdrawTimer","timerCompleted":false}]})");
}

TEST(TaskTextTest, ReadsARecordOrSaysWhatIsWrong) {
    // Fields the record does not know, such as "extra", are passed over without an error.
    gridlock::Result<EventsJson> read =
        ReadEventsJson(R"({"tasks":[true,false],"taskTimer":"x","extra":1})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().tasks, (std::vector<bool>{true, false}));
    EXPECT_EQ(read.value().taskTimer, "x");
    // An empty list is a valid list, and "taskTimer" may be absent; only "tasks" is required.
    EXPECT_TRUE(ReadEventsJson(R"({"tasks":[]})"));

    // Builds a list one flag over the limit of 1000. The comma goes before each flag but the
    // first, so the text stays valid JSON and only the count can be refused.
    std::string many = "{\"tasks\":[";
    for (int i = 0; i < 1001; ++i)
        many += i ? ",false" : "false";
    many += "]}";
    // Values are not converted: 1 and null are refused as flags, and "true" in quotes is no list.
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "not JSON"},
        {"{\"tasks\":[true,", "not JSON"},
        {"[true,false]", "no \"tasks\" list"},
        {R"({"taskTimer":""})", "no \"tasks\" list"},
        {R"({"tasks":"true"})", "expected an array"},
        {R"({"tasks":[true,1]})", "expected a boolean"},
        {R"({"tasks":[true,null]})", "expected a boolean"},
        {R"({"tasks":[[true]]})", "expected a boolean"},
        {R"({"tasks":[],"taskTimer":5})", "expected a string"},
        {many, "\"tasks\" has 1001 flags, more than 1000"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters because the case with 1001 flags runs to about 6000.
        SCOPED_TRACE(c.text.substr(0, 60));
        gridlock::Result<EventsJson> bad = ReadEventsJson(c.text);
        ASSERT_FALSE(bad);
        EXPECT_THAT(bad.error(), HasSubstr(c.problem));
    }
}

TEST(TaskTextTest, SplitsTheReplyIntoItsThreeParts) {
    // The text splits at "?p" into "r1?userr2?user", "A?deviceB?device" and "5?tasks", and each
    // part is then split at its own separator.
    gridlock::Result<TaskReply> reply = ParseTaskReply("r1?userr2?user?pA?deviceB?device?p5?tasks");
    ASSERT_TRUE(reply) << reply.error();
    // A separator at the very end leaves an empty last item, which is kept, so two records read as
    // three items here.
    EXPECT_EQ(reply.value().records, (std::vector<std::string_view>{"r1", "r2", ""}));
    EXPECT_EQ(reply.value().serials, (std::vector<std::string_view>{"A", "B", ""}));
    EXPECT_EQ(reply.value().newDeviceTasks, 5u);
    EXPECT_TRUE(reply.value().countIsNumber);
    // The result is the position in the list of serials, counted from 0. Only a whole item
    // matches, so text that includes the separator finds nothing.
    EXPECT_EQ(reply.value().FindDevice("B"), 1u);
    EXPECT_EQ(reply.value().FindDevice("C"), std::nullopt);
    EXPECT_EQ(reply.value().FindDevice("A?device"), std::nullopt);

    // Separators only between items read the same; a device listed twice is found first.
    reply = ParseTaskReply("r1?userr2?pA?deviceA?p 7 ?tasks?tasks");
    // Blanks around the count and a second "?tasks" after it do not spoil the number.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply.value().FindDevice("A"), 0u);
    EXPECT_EQ(reply.value().newDeviceTasks, 7u);

    // A count that is no number gives none.
    for (const char* text : {"?p?p?tasks", "?p?pfive?tasks", "?p?p", "?p?p5x?tasks", "?p?p1.5"}) {
        // The third part has to be a whole number in full: "5x" and "1.5" are not cut down to 5
        // and 1. The reply itself is still accepted, and countIsNumber is what shows that the 0
        // was not read from the text.
        SCOPED_TRACE(text);
        reply = ParseTaskReply(text);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply.value().newDeviceTasks, 0u);
        EXPECT_FALSE(reply.value().countIsNumber);
    }

    // Unlike a count that is no number, a number outside 0..1000 fails the whole reply. The long
    // run of nines is too large for 64 bits and must still be reported as out of range. The number
    // of parts is one more than the number of "?p", so an empty text has 1.
    struct Case {
        std::string text;
        const char* problem;
    } cases[] = {
        {"", "expected three parts separated by \"?p\", found 1"},
        {"<html>Service Unavailable</html>", "found 1"},
        {"records?pserials", "found 2"},
        {"a?pb?pc?pd", "found 4"},
        {"?p?p-1?tasks", "is not within 0..1000"},
        {"?p?p1001?tasks", "is not within 0..1000"},
        {"?p?p99999999999999999999999?tasks", "is not within 0..1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reply = ParseTaskReply(c.text);
        ASSERT_FALSE(reply);
        EXPECT_THAT(reply.error(), HasSubstr(c.problem));
    }
}

}  // namespace
