/*
 * Feeds text to ParseStatement and checks that it yields either a filled statement or an error,
 * going through tables of cases for both outcomes. Accepted text must come back as its kind,
 * table, user data and device serial, with quoting already undone. Refused text must leave the
 * statement empty and give a one-line reason. The tables thereby pin down the accepted grammar,
 * the length limits and the wording of the errors, so a change to any of these in the parser shows
 * up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "statement.h"

namespace taskserver {
namespace {

using ::testing::HasSubstr;
using Kind = Statement::Kind;

// Keywords and column names match in any letter case and spacing is free, even absent between
// punctuation and words. The table name keeps its case, as Game_2 shows.
TEST(StatementTest, ReadsTheThreeShapes) {
    // Fields that a shape does not have are expected to be empty strings. In the last serial under
    // the doubled quotes, the outer quotes delimit the value, each inner pair becomes one quote,
    // and '''a''''b''' reads as 'a''b'.
    struct Case {
        const char* text;
        Kind kind;
        const char* table;
        const char* userData;
        const char* serial;
    } cases[] = {
        {"SELECT * FROM comkestrelgridlock", Kind::SelectAll, "comkestrelgridlock", "", ""},
        {"  select\t*\nfrom Game_2  ", Kind::SelectAll, "Game_2", "", ""},
        {"INSERT INTO t (userData, deviceSerials) VALUES "
         "('{\"tasks\":[false],\"taskTimer\":\"\"}', "
         "'R58M123')",
         Kind::Insert, "t", "{\"tasks\":[false],\"taskTimer\":\"\"}", "R58M123"},
        {"insert into t(USERDATA,deviceserials)values('a','b')", Kind::Insert, "t", "a", "b"},
        {"UPDATE t SET userData = '{}' WHERE deviceSerials = 'x:1'", Kind::Update, "t", "{}",
         "x:1"},
        {"update t set userData='' where deviceSerials='s'", Kind::Update, "t", "", "s"},
        // Doubled quotes are one quote of the value; a lone one ends it.
        {"INSERT INTO t (userData, deviceSerials) VALUES ('it''s', '''a''''b''')", Kind::Insert,
         "t", "it's", "'a''b'"},
        // Statement words inside a value are only text.
        {"UPDATE t SET userData = 'x''; DROP TABLE t; --' WHERE deviceSerials = '/* s */'",
         Kind::Update, "t", "x'; DROP TABLE t; --", "/* s */"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedStatement parsed = ParseStatement(c.text);
        // The statement is dereferenced right below, so a failed parse has to end the test here,
        // with the parser's reason printed.
        ASSERT_TRUE(parsed.statement) << parsed.error;
        EXPECT_EQ(parsed.statement->kind, c.kind);
        EXPECT_EQ(parsed.statement->table, c.table);
        EXPECT_EQ(parsed.statement->userData, c.userData);
        EXPECT_EQ(parsed.statement->deviceSerial, c.serial);
    }
}

TEST(StatementTest, RefusesEverythingElseWithAReason) {
    // These three are one past their limits of 55, 128 and 8192, so a limit moved up by even one
    // would be noticed.
    const std::string longTable(56, 'a');
    const std::string longSerial(129, 's');
    const std::string bigData(8193, 'd');
    // The text is a std::string, not a char pointer, because one case contains a NUL byte. That
    // case and the one with a control byte pass an explicit length. Reasons may be just a part of
    // the message. Positions count from 1: in "SELECT * FROM t;" the semicolon is character 16,
    // and an end of text is reported one past the last character. "Too long" does not refer to
    // bytes, since a short SELECT with many words gets it while an oversized value gets a reason
    // of its own.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "the statement is empty"},
        {"   ", "the statement is empty"},
        {"DELETE FROM t", "a statement starts with SELECT, INSERT or UPDATE"},
        {"DROP TABLE t", "a statement starts with SELECT, INSERT or UPDATE"},
        {"SELECT * FROM t; DROP TABLE t", "one statement only: ';' at character 16"},
        {"SELECT * FROM t;", "one statement only"},
        {"SELECT * FROM t -- all", "comments are not accepted at character 17"},
        {"SELECT * FROM t /* all */", "comments are not accepted"},
        {"SELECT * FROM t # all", "comments are not accepted"},
        {"SELECT userData FROM t", "expected '*' at character 8"},
        {"SELECT * FROM t WHERE 1", "expected the end of the statement at character 17"},
        {"SELECT * FROM t, u", "expected the end of the statement"},
        {"SELECT * FROM other.t", "unexpected character '.'"},
        {"SELECT * FROM \"t\"", "unexpected character '\"'"},
        {"SELECT * FROM `t`", "unexpected character '`'"},
        {"SELECT * FROM " + longTable, "the table name has 56 characters, more than 55"},
        {"SELECT * FROM", "expected a table name at character 14"},
        {std::string("SELECT * FROM t\x01", 16), "unexpected byte 0x01"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a, 'b')", "unbalanced quote"},
        {"UPDATE t SET userData = 'a' WHERE deviceSerials = 'b",
         "unbalanced quote: the string at character 51 never ends"},
        {"INSERT INTO t (deviceSerials, userData) VALUES ('a', 'b')", "expected userData"},
        {"INSERT INTO t (userData) VALUES ('a')", "expected ','"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a', 'b'), ('c', 'd')",
         "too long for any accepted statement"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a', 42)", "expected a quoted value"},
        {"INSERT INTO t (userData, deviceSerials) SELECT * FROM t", "expected VALUES"},
        {"UPDATE t SET userData = 'a'", "expected WHERE at character 28"},
        {"UPDATE t SET userData = 'a' WHERE deviceSerials = 'b' OR 1 = 1", "expected the end"},
        {"UPDATE t SET userData = 'a', deviceSerials = 'c' WHERE deviceSerials = 'b'",
         "expected WHERE"},
        {"UPDATE t SET deviceSerials = 'a' WHERE deviceSerials = 'b'", "expected userData"},
        {"UPDATE t SET userData = 'a' WHERE userData = 'b'", "expected deviceSerials"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a', '')",
         "the deviceSerials value is empty"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a', '" + longSerial + "')",
         "the deviceSerials value has 129 bytes, more than 128"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('" + bigData + "', 'b')",
         "the userData value has 8193 bytes, more than 8192"},
        {"INSERT INTO t (userData, deviceSerials) VALUES ('a?user', 'b')",
         "the userData value holds '?', which the reply uses as a separator"},
        {"UPDATE t SET userData = 'a' WHERE deviceSerials = 'b?device'",
         "deviceSerials value holds '?'"},
        {std::string("INSERT INTO t (userData, deviceSerials) VALUES ('a\0', 'b')", 58),
         "holds a NUL byte"},
        {"SELECT * FROM t t t t t t t t t t t t t t t t t t t t",
         "too long for any accepted statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedStatement parsed = ParseStatement(c.text);
        // A refusal must not hand out a partly filled statement along with its error.
        EXPECT_FALSE(parsed.statement);
        EXPECT_THAT(parsed.error, HasSubstr(c.reason));
        // The reason has to stay on one line whatever the input held, so odd bytes are named in
        // hex instead of being copied.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace taskserver
