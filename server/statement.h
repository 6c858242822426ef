#pragma once
// The only statements the task server runs, read by a strict parser:
//     SELECT * FROM table
//     INSERT INTO table (userData, deviceSerials) VALUES ('...', '...')
//     UPDATE table SET userData = '...' WHERE deviceSerials = '...'
// Keywords and column names in any case, any whitespace between words; values are string
// literals in single quotes with each quote inside doubled; the table is a plain identifier
// of ASCII letters, digits and underscores. Anything else (another shape, a second
// statement, a comment, an unbalanced quote) is refused with the reason. The parsed values
// are handed to the database as bound parameters, never as statement text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace taskserver {

inline constexpr std::size_t kMaxTableName = 55;  // leaves room for the index name's suffix
inline constexpr std::size_t kMaxSerial = 128;
inline constexpr std::size_t kMaxUserData = 8192;

struct Statement {
    enum class Kind { SelectAll, Insert, Update };
    Kind kind = Kind::SelectAll;
    std::string table;
    std::string userData;      // Insert and Update
    std::string deviceSerial;  // Insert and Update
};

struct ParsedStatement {
    std::optional<Statement> statement;
    std::string error;  // why not, when there is no statement
};

ParsedStatement ParseStatement(std::string_view text);

// Empty when the name can be a table: 1 to kMaxTableName ASCII letters, digits, underscores.
std::string TableNameProblem(std::string_view table);

}  // namespace taskserver
