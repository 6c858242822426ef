/*
 * Writes the three statements as text. The builders quote the values themselves but join the table
 * name as given and do not check the serial, so a caller runs TableName and SerialProblem first.
 */
#include "tasks/task_statements.h"

namespace TaskLink {

namespace {

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string TableName(std::string_view packageIdentifier) {
    std::string table;
    // Dropping characters can give two packages the same table: "a.bc" and "ab.c" both become
    // "abc". A name with none of the kept characters gives an empty table name.
    for (char c : packageIdentifier)
        if (isAsciiLetterOrDigit(c) || c == '_') table += c;
    return table;
}

std::string SerialProblem(std::string_view serial) {
    // The messages begin with a verb, so that the caller can put the subject in front.
    if (serial.empty()) return "is empty";
    if (serial.size() > kMaxSerialLength)
        return "has " + std::to_string(serial.size()) + " characters, more than " +
               std::to_string(kMaxSerialLength);
    for (char c : serial)
        if (!isAsciiLetterOrDigit(c) && c != '.' && c != '_' && c != ':' && c != '-')
            return "holds a character other than letters, digits, '.', '_', ':' and '-'";
    return {};
}

// O'Neil becomes 'O''Neil'.
std::string Quote(std::string_view value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string SelectAllStatement(std::string_view table) {
    return "SELECT * FROM " + std::string(table);
}

std::string InsertStatement(std::string_view table, std::string_view userData,
                            std::string_view deviceSerial) {
    return "INSERT INTO " + std::string(table) + " (userData, deviceSerials) VALUES (" +
           Quote(userData) + ", " + Quote(deviceSerial) + ")";
}

// Changes every row with this serial and adds none when there is no such row, so a new device
// needs the insert first.
std::string UpdateStatement(std::string_view table, std::string_view userData,
                            std::string_view deviceSerial) {
    return "UPDATE " + std::string(table) + " SET userData = " + Quote(userData) +
           " WHERE deviceSerials = " + Quote(deviceSerial);
}

}  // namespace TaskLink
