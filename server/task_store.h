#pragma once
// Where the task server keeps its tables: one table per game, each row a device's task record
// (userData) and its serial (deviceSerials), in the order the rows were added. Table names
// reaching a store have passed TableNameProblem(); values are bound, never spliced in. A
// store may be called from several threads at once.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace taskserver {

struct TaskRow {
    std::string userData;
    std::string deviceSerials;
    bool operator==(const TaskRow&) const = default;
};

// Empty when the operation worked, else what went wrong.
using StoreError = std::string;

class TaskStore {
  public:
    virtual ~TaskStore() = default;
    // Every row of the table, oldest first; none when the table does not exist yet.
    virtual StoreError selectAll(const std::string& table, std::vector<TaskRow>& rows) = 0;
    // Adds one row, making the table first when it does not exist.
    virtual StoreError insert(const std::string& table, const TaskRow& row) = 0;
    // Sets userData on every row with this serial; `changed` counts them.
    virtual StoreError update(const std::string& table, const std::string& userData,
                              const std::string& deviceSerials, std::size_t& changed) = 0;
    // What the store is, for the log (never a password).
    virtual std::string description() const = 0;
};

struct OpenedStore {
    std::unique_ptr<TaskStore> store;
    std::string error;  // when there is no store
};

// A SQLite file (made when missing), or a PostgreSQL server for a location starting with
// "postgresql://" or "postgres://" (libpq's connection URI; give passwords through libpq's
// password file, not in the URI). `connections` is the most a PostgreSQL store opens.
OpenedStore OpenTaskStore(const std::string& location, std::size_t connections);
OpenedStore OpenSqliteTaskStore(const std::string& file);
OpenedStore OpenPostgresTaskStore(const std::string& uri, std::size_t connections);

}  // namespace taskserver
