// libFuzzer entry point for the task server's statement parser and the link's statement
// writer. The first byte chooses: parse the bytes as a statement (what is accepted is one of
// the three shapes with bounded values, and reads the same when the link writes it again),
// or write the bytes as the link's values (the server reads back exactly those values, or
// refuses them for their size or their characters, never for their quoting).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "statement.h"
#include "tasks/task_statements.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "task statement: %s\n", what);
    std::abort();
}

bool acceptable(std::string_view value, std::size_t min, std::size_t max) {
    return value.size() >= min && value.size() <= max &&
           value.find('?') == std::string_view::npos && value.find('\0') == std::string_view::npos;
}

std::string rewrite(const taskserver::Statement& s) {
    using Kind = taskserver::Statement::Kind;
    if (s.kind == Kind::SelectAll) return TaskLink::SelectAllStatement(s.table);
    if (s.kind == Kind::Insert)
        return TaskLink::InsertStatement(s.table, s.userData, s.deviceSerial);
    return TaskLink::UpdateStatement(s.table, s.userData, s.deviceSerial);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        taskserver::ParsedStatement parsed = taskserver::ParseStatement(text);
        check(parsed.statement.has_value() == parsed.error.empty(), "a statement and an error");
        if (!parsed.statement) return 0;
        const taskserver::Statement& s = *parsed.statement;
        check(taskserver::TableNameProblem(s.table).empty(), "a table outside the identifier");
        if (s.kind != taskserver::Statement::Kind::SelectAll) {
            check(acceptable(s.userData, 0, taskserver::kMaxUserData), "userData out of bounds");
            check(acceptable(s.deviceSerial, 1, taskserver::kMaxSerial), "serial out of bounds");
        }
        taskserver::ParsedStatement again = taskserver::ParseStatement(rewrite(s));
        check(again.statement && again.statement->kind == s.kind &&
                  again.statement->table == s.table && again.statement->userData == s.userData &&
                  again.statement->deviceSerial == s.deviceSerial,
              "a statement reads otherwise once written again");
        return 0;
    }
    // Values: userData up to the first byte 0x01, the serial after it.
    const std::size_t cut = text.find('\x01');
    const std::string_view userData = text.substr(0, cut);
    const std::string_view serial =
        cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    const bool fits = acceptable(userData, 0, taskserver::kMaxUserData) &&
                      acceptable(serial, 1, taskserver::kMaxSerial);
    for (const std::string& statement : {TaskLink::InsertStatement("game", userData, serial),
                                         TaskLink::UpdateStatement("game", userData, serial)}) {
        taskserver::ParsedStatement parsed = taskserver::ParseStatement(statement);
        check(parsed.statement.has_value() == fits, "accepted or refused for the wrong reason");
        if (parsed.statement)
            check(
                parsed.statement->userData == userData && parsed.statement->deviceSerial == serial,
                "the values changed on the way");
    }
    return 0;
}
