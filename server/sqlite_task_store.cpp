// The task tables in one SQLite file. One connection, one caller at a time: SQLite writes
// one at a time anyway, and the statements of each table are prepared once and kept.
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "task_store.h"

namespace taskserver {

namespace {

// A table's three prepared statements.
struct TableStatements {
    // All three start null, and finalizing null does nothing, so a set that was only partly
    // prepared can be destroyed too.
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    ~TableStatements() {
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        sqlite3_finalize(update);
    }
};

// Statements reset and unbound when the step is over, whatever happened.
struct Step {
    // Borrowed: the statement belongs to its TableStatements and is used again by the next call.
    sqlite3_stmt* statement;
    ~Step() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// Owns the connection and the cached statements. The three table operations hold mutex_ from start
// to end, and the private helpers that touch the connection or the cache rely on that lock without
// taking it; it is not recursive, so they must not lock it themselves.
class SqliteTaskStore final : public TaskStore {
  public:
    SqliteTaskStore(sqlite3* db, std::string file) : db_(db), file_(std::move(file)) {}
    ~SqliteTaskStore() override {
        // Statements must be finalized before the close: sqlite3_close refuses with SQLITE_BUSY
        // while one is left. The map would otherwise be destroyed only after this body.
        tables_.clear();
        sqlite3_close(db_);
    }

    StoreError selectAll(const std::string& table, std::vector<TaskRow>& rows) override {
        std::lock_guard lock(mutex_);
        rows.clear();
        TableStatements* s = nullptr;
        // A null s with no error means the table does not exist, which reads as zero rows and
        // success.
        if (StoreError e = statements(table, false, s); !e.empty() || !s) return e;
        // Declared after the lock, so it is destroyed first and the reset still happens under the
        // mutex.
        Step step{s->select};
        int rc;
        while ((rc = sqlite3_step(s->select)) == SQLITE_ROW)
            rows.push_back({column(s->select, 0), column(s->select, 1)});
        // The error text is built before step's destructor resets the statement, so it describes
        // this failure.
        return rc == SQLITE_DONE ? StoreError{} : failure("reading " + table);
    }

    StoreError insert(const std::string& table, const TaskRow& row) override {
        std::lock_guard lock(mutex_);
        TableStatements* s = nullptr;
        // With create set, success always yields statements, so s needs no null check here.
        if (StoreError e = statements(table, true, s); !e.empty()) return e;
        Step step{s->insert};
        bind(s->insert, 1, row.userData);
        bind(s->insert, 2, row.deviceSerials);
        return sqlite3_step(s->insert) == SQLITE_DONE ? StoreError{}
                                                      : failure("adding a row to " + table);
    }

    StoreError update(const std::string& table, const std::string& userData,
                      const std::string& deviceSerials, std::size_t& changed) override {
        std::lock_guard lock(mutex_);
        // Set before any return, so a missing table or an error reports no changed rows.
        changed = 0;
        TableStatements* s = nullptr;
        if (StoreError e = statements(table, false, s); !e.empty() || !s) return e;
        Step step{s->update};
        bind(s->update, 1, userData);
        bind(s->update, 2, deviceSerials);
        if (sqlite3_step(s->update) != SQLITE_DONE) return failure("updating " + table);
        // Counts the rows the WHERE matched, even those that already held this userData: three
        // rows with the same serials give 3. The count belongs to the connection's latest change,
        // so it is read while the lock is held.
        changed = static_cast<std::size_t>(sqlite3_changes(db_));
        return {};
    }

    std::string description() const override { return "SQLite file " + file_; }

  private:
    static std::string column(sqlite3_stmt* s, int i) {
        // The text is fetched before its length, so that the byte count refers to the UTF-8 form.
        // The pointer dies with the next step or reset, hence the copy; NULL becomes an empty
        // string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
                    : std::string();
    }
    static void bind(sqlite3_stmt* s, int i, const std::string& value) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, so value need
        // not outlive the call.
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    StoreError failure(const std::string& what) const {
        // sqlite3_errmsg describes the connection's most recent call, so use this before making
        // another one.
        return "SQLite, " + what + ": " + sqlite3_errmsg(db_);
    }
    // Runs several statements separated by semicolons, as the table and index creation needs. The
    // message is allocated by SQLite and must go back through sqlite3_free.
    StoreError exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
        StoreError e = "SQLite: " + std::string(message ? message : "unknown error");
        sqlite3_free(message);
        return e;
    }
    bool exists(const std::string& table) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                               -1, &s, nullptr) != SQLITE_OK)
            return false;
        // Here the table name is plain data and can be bound; as an identifier in the other
        // statements it has to be part of the SQL text.
        bind(s, 1, table);
        bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        return found;
    }
    StoreError prepare(const std::string& sql, sqlite3_stmt*& out) {
        // The persistent flag tells SQLite that the statement will be kept for long. On failure
        // out is set to null, which the TableStatements destructor accepts.
        return sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
                       SQLITE_OK
                   ? StoreError{}
                   : failure("preparing \"" + sql + "\"");
    }

    // The table's statements; with `create`, the table is made when missing. Without it, a
    // missing table gives no statements and no error.
    StoreError statements(const std::string& table, bool create, TableStatements*& out) {
        out = nullptr;
        // A cached table skips the existence check and the preparing.
        if (auto found = tables_.find(table); found != tables_.end()) {
            out = found->second.get();
            return {};
        }
        // The name is a checked identifier; it is quoted all the same.
        const std::string quoted = "\"" + table + "\"";
        if (!exists(table)) {
            // The miss is not remembered, so a table created later is found by the next call.
            if (!create) return {};
            // For a table t the index is named "t.serials"; it serves the WHERE of the update. IF
            // NOT EXISTS covers another process creating the table after the check above.
            if (StoreError e =
                    exec("CREATE TABLE IF NOT EXISTS " + quoted +
                         " (id INTEGER PRIMARY KEY AUTOINCREMENT, userData TEXT NOT NULL, "
                         "deviceSerials TEXT NOT NULL);"
                         "CREATE INDEX IF NOT EXISTS \"" +
                         table + ".serials\" ON " + quoted + " (deviceSerials)");
                !e.empty())
                return e;
        }
        // Kept local until all three are prepared: an early return finalizes what exists, and the
        // next call starts afresh.
        auto s = std::make_unique<TableStatements>();
        if (StoreError e = prepare("SELECT userData, deviceSerials FROM " + quoted + " ORDER BY id",
                                   s->select);
            !e.empty())
            return e;
        if (StoreError e = prepare(
                "INSERT INTO " + quoted + " (userData, deviceSerials) VALUES (?, ?)", s->insert);
            !e.empty())
            return e;
        if (StoreError e = prepare("UPDATE " + quoted + " SET userData = ? WHERE deviceSerials = ?",
                                   s->update);
            !e.empty())
            return e;
        // Taken before the move; the object stays at the same heap address once the map owns it.
        out = s.get();
        tables_.emplace(table, std::move(s));
        return {};
    }

    sqlite3* db_;
    std::string file_;
    std::mutex mutex_;
    // Filled on first use of a table and kept until the store is destroyed; guarded by mutex_.
    std::map<std::string, std::unique_ptr<TableStatements>> tables_;
};

}  // namespace

OpenedStore OpenSqliteTaskStore(const std::string& file) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open usually still returns a handle, which carries the message and must be closed.
    // It is null when memory ran out, so the text then comes from the code alone.
    if (rc != SQLITE_OK) {
        std::string error = "cannot open the SQLite file " + file + ": " +
                            (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return {nullptr, error};
    }
    sqlite3_busy_timeout(db, 5000);
    // A file that is not a database fails here, before anything is written to it.
    char* message = nullptr;
    // WAL lets other connections read during a write. With NORMAL, a power cut may lose the latest
    // commits but does not corrupt the database.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     &message) != SQLITE_OK) {
        // Copies the text first, since the free and the close below invalidate both possible
        // sources.
        std::string error =
            "cannot use the SQLite file " + file + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        sqlite3_close(db);
        return {nullptr, error};
    }
    // From here the store owns db and closes it in its destructor.
    return {std::make_unique<SqliteTaskStore>(db, file), {}};
}

}  // namespace taskserver
