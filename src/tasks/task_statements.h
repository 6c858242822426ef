#pragma once
// The statements the link sends to the task server, one table per game. Every value goes in
// as a quoted string literal with each single quote doubled; the table name is only ever the
// restricted identifier TableName() makes. The server accepts exactly these three shapes.

#include <cstddef>
#include <string>
#include <string_view>

namespace TaskLink {

inline constexpr const char* kGetDataPath = "TaskingApplicationphp/GetDataFromSdk.php";
inline constexpr const char* kPostDataPath = "TaskingApplicationphp/PostData.php";

inline constexpr std::size_t kMaxSerialLength = 128;

// The package identifier without its dots, and of the rest only ASCII letters, digits and
// underscores.
std::string TableName(std::string_view packageIdentifier);

// Empty when the serial may be sent: 1 to kMaxSerialLength characters, each a letter, a
// digit, '.', '_', ':' or '-'. Otherwise what is wrong with it.
std::string SerialProblem(std::string_view serial);

// 'text' with each ' doubled.
std::string Quote(std::string_view value);

std::string SelectAllStatement(std::string_view table);
std::string InsertStatement(std::string_view table, std::string_view userData,
                            std::string_view deviceSerial);
std::string UpdateStatement(std::string_view table, std::string_view userData,
                            std::string_view deviceSerial);

}  // namespace TaskLink
