/*
 * Keeps typed preferences in one SQLite table, with a process-wide store on top for callers that
 * hold none. Opening checks the file first, then sets the journal mode, creates the table under
 * the write lock if the file is new, and prepares the statements that later calls share. Those
 * statements carry bound values and a current row, so each get, set or remove holds the store's
 * mutex from binding to reset. SQLite errors in these calls are logged; reads then give the
 * caller's default and writes give false. The process-wide calls need a successful open first and
 * answer in the same way without one.
 */
#include "platform/io/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace gridlock {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("GrPf"), so that another program's database is never taken over.
constexpr int kApplicationId = 0x47725066;
// Position of value in the get statement's "SELECT kind, value"; kind is column 0.
constexpr int kValueColumn = 1;

// How long an open waits for another process that holds the file (it may be creating it).
constexpr int kBusyTimeoutMs = 5000;

const char* const kCreateSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

// Resets a statement when the caller is done with it, on every path.
struct StatementUse {
    sqlite3_stmt* statement;
    // Without the reset the next bind on this statement would be refused, and a row still being
    // read would keep its read transaction open. Clearing the bindings lets go of the copied key
    // and text. Callers declare this after their lock, so it runs before the mutex is released.
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// The key is parameter 1 in each statement that takes one. The length is passed along, so the view
// needs no terminating zero, and SQLite makes its own copy of the bytes.
int bindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs all statements in the text and stops at the first that fails; the reason can then be read
// with sqlite3_errmsg.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads one integer from a single-value query such as a pragma.
bool queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    // A failed prepare leaves the statement null, so there is nothing to finalize. out is written
    // only when a row came back.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok) out = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return ok;
}

// The quick check's verdict: rc is SQLITE_OK when it ran, problems what it found (empty when
// the file is sound).
struct CheckResult {
    int rc = SQLITE_OK;
    std::string problems;
};

// A sound file gives the single row "ok"; otherwise each row names a problem, at most three
// because of the argument, and they are joined with "; ". A file that is not a database shows up
// as an error code from the prepare or the first step.
CheckResult quickCheck(sqlite3* db) {
    CheckResult result;
    sqlite3_stmt* statement = nullptr;
    result.rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &statement, nullptr);
    if (result.rc != SQLITE_OK) {
        result.problems = sqlite3_errmsg(db);
        return result;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line == "ok") continue;
        result.problems += (result.problems.empty() ? "" : "; ") + line;
    }
    // The loop also ends when a step fails; that error then takes the place of the problems
    // collected so far.
    if (rc != SQLITE_DONE) {
        result.rc = rc;
        result.problems = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return result;
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that through the busy
// timeout (a waiting reader could deadlock); another process setting up the same file holds it
// only for a moment, so the switch is tried again until the timeout has passed.
bool switchToWal(sqlite3* db) {
    // A steady clock, so that a change of the system time neither stretches nor cuts the wait.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    while (true) {
        int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        // Only a file in use is worth another try; any other error returns at once. The deadline
        // is checked after an attempt, so at least one is made.
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) ||
            std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// What the file says it is, read in one snapshot: another process may be setting it up between
// two reads.
bool readIdentity(sqlite3* db, std::int64_t& applicationId, std::int64_t& tables) {
    // open() calls this once outside a transaction and once inside its BEGIN IMMEDIATE. SQLite
    // refuses a BEGIN within a transaction, so one is started and ended here only when none is
    // running.
    const bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    if (ownTransaction && !exec(db, "BEGIN")) return false;
    bool ok = queryInt(db, "PRAGMA application_id", applicationId) &&
              queryInt(db, "SELECT count(*) FROM sqlite_schema", tables);
    // Ends the transaction on both paths, and a failed read stays a failure even if the rollback
    // works.
    if (ownTransaction) ok = exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
    return ok;
}

}  // namespace

// Owns the prepared statements of one connection. They are compiled once and used again by each
// call, which is why callers must reset them after use.
struct PreferenceStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Statements() {
        // Finalizing a null statement does nothing, so a set that was only partly prepared can be
        // destroyed as well.
        for (sqlite3_stmt* s : {get, set, has, remove, removeAll})
            sqlite3_finalize(s);
    }

    // Stops at the first statement that fails. Compiling also tests the table: a missing column
    // such as kind makes it fail here, not at the first read.
    bool prepare(sqlite3* db) {
        auto one = [&](const char* sql, sqlite3_stmt*& out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) ==
                   SQLITE_OK;
        };
        // The column order is relied on by find() and kValueColumn, and ?1, ?2 and ?3 by the
        // setters, so change them together.
        return one("SELECT kind, value FROM preferences WHERE key = ?1", get) &&
               one("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)",
                   set) &&
               one("SELECT 1 FROM preferences WHERE key = ?1", has) &&
               one("DELETE FROM preferences WHERE key = ?1", remove) &&
               one("DELETE FROM preferences", removeAll);
    }
};

Result<std::unique_ptr<PreferenceStore>> PreferenceStore::open(const fs::path& file,
                                                               OpenProblem* problem) {
    const std::string prefix = "Preference store " + file.string() + ": ";
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Closes the connection, which SQLite wants even after a failed open. The message arrives as a
    // std::string, already copied from sqlite3_errmsg, whose text would not outlive the close.
    auto fail = [&](OpenProblem kind, const std::string& what) {
        if (problem) *problem = kind;
        sqlite3_close_v2(db);
        return Failure{prefix + what};
    };
    if (rc != SQLITE_OK)
        return fail(OpenProblem::Other, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Set before the first read, so that the check below already waits for a process that holds
    // the file.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Everything up to the journal mode only reads: a file that fails these checks is left as
    // it was.
    CheckResult check = quickCheck(db);
    // Only these two codes are a verdict on the content. Others, such as a lock or a read error,
    // must not be reported as Unreadable, because Preferences::open moves such a file away.
    const bool notReadable = check.rc == SQLITE_NOTADB || check.rc == SQLITE_CORRUPT;
    if (check.rc != SQLITE_OK && !notReadable)
        return fail(OpenProblem::Other, "cannot be checked (" + check.problems + ")");
    if (!check.problems.empty())
        return fail(OpenProblem::Unreadable, "damaged or not a database (" + check.problems + ")");
    std::int64_t applicationId = 0, tables = 0;
    if (!readIdentity(db, applicationId, tables))
        return fail(OpenProblem::Other, sqlite3_errmsg(db));
    // A file with id 0 and no tables is new and may be taken; id 0 with two tables belongs to
    // someone else. The variables are captured by reference, so the second call judges what was
    // read under the lock.
    auto foreign = [&] {
        return !(applicationId == 0 && tables == 0) && applicationId != kApplicationId;
    };
    if (foreign())
        return fail(OpenProblem::Unreadable, "not a preference store (another program's database)");

    // WAL with synchronous=NORMAL: a commit survives a killed process at the cost of one
    // append, without a full sync per write.
    if (!switchToWal(db) || !exec(db, "PRAGMA synchronous=NORMAL"))
        return fail(OpenProblem::Other,
                    std::string("cannot set the journal mode: ") + sqlite3_errmsg(db));
    // Another process may be setting up the same new file: the write lock is taken first (the
    // busy timeout waits for it), and what the file holds is read again under it.
    if (!exec(db, "BEGIN IMMEDIATE"))
        return fail(OpenProblem::Other, std::string("cannot lock the file: ") + sqlite3_errmsg(db));
    // The message is copied before ROLLBACK runs, which would replace the connection's last error.
    auto rollBack = [&](OpenProblem kind, const std::string& what) {
        exec(db, "ROLLBACK");
        return fail(kind, what);
    };
    if (!readIdentity(db, applicationId, tables))
        return rollBack(OpenProblem::Other, sqlite3_errmsg(db));
    if (foreign())
        return rollBack(OpenProblem::Unreadable,
                        "not a preference store (another program's database)");
    // Id 0 that got past foreign() means an empty file. If another process finished the setup
    // while this one waited, the id is already ours and nothing is created. Table and id go in
    // with one transaction, so no one sees the one without the other.
    if (applicationId == 0) {
        std::string setUp = std::string(kCreateSchema) +
                            "; PRAGMA application_id=" + std::to_string(kApplicationId);
        if (!exec(db, setUp.c_str()))
            return rollBack(OpenProblem::Other,
                            std::string("cannot create the table: ") + sqlite3_errmsg(db));
    }
    if (!exec(db, "COMMIT"))
        return rollBack(OpenProblem::Other,
                        std::string("cannot create the table: ") + sqlite3_errmsg(db));
    // Prepared only after the commit, when the table is sure to be there. A file with our id but
    // another layout counts as Unreadable, like a damaged one.
    auto statements = std::make_unique<Statements>();
    if (!statements->prepare(db))
        return fail(OpenProblem::Unreadable,
                    std::string("unexpected table layout: ") + sqlite3_errmsg(db));
    // From here the store owns both the connection and the statements.
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, db, std::move(statements)));
}

PreferenceStore::PreferenceStore(fs::path file, sqlite3* db, std::unique_ptr<Statements> statements)
    : file_(std::move(file)), db_(db), statements_(std::move(statements)) {}

PreferenceStore::~PreferenceStore() {
    // The statements go first: sqlite3_close_v2 puts off the real close for as long as any of them
    // is left.
    statements_.reset();
    sqlite3_close_v2(db_);
}

// sqlite3_errmsg tells about the latest call on the connection, so call this right after the
// failure, with the mutex still held.
void PreferenceStore::logFailure(const char* operation, std::string_view key) const {
    Log::error("[Preferences]: " + std::string(operation) + " \"" + std::string(key) +
               "\" failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
}

// Returns the shared get statement standing on the key's row, or null when the key is missing, has
// another kind, or cannot be read; only the last is logged. The caller must hold the mutex and a
// StatementUse, and must take the value out before that resets the statement.
sqlite3_stmt* PreferenceStore::find(std::string_view key, Kind kind) const {
    sqlite3_stmt* statement = statements_->get;
    if (bindKey(statement, key) != SQLITE_OK) {
        logFailure("reading", key);
        return nullptr;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return nullptr;
    if (rc != SQLITE_ROW) {
        logFailure("reading", key);
        return nullptr;
    }
    // A key of another kind reads as if missing: after setInt("a", 1), getFloat("a", 2.5f) gives
    // 2.5.
    if (sqlite3_column_int(statement, 0) != static_cast<int>(kind)) return nullptr;
    return statement;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use{statements_->get};
    sqlite3_stmt* row = find(key, Kind::Int);
    // The column has no declared type, so the stored type is checked too; otherwise SQLite would
    // convert, and a text "12" would read as 12.
    if (!row || sqlite3_column_type(row, kValueColumn) != SQLITE_INTEGER) return defaultValue;
    std::int64_t value = sqlite3_column_int64(row, kValueColumn);
    // SQLite integers have 64 bits: a stored 3000000000 gives the default and is not cut down to a
    // wrong int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use{statements_->get};
    sqlite3_stmt* row = find(key, Kind::Float);
    if (!row) return defaultValue;
    switch (sqlite3_column_type(row, kValueColumn)) {
        case SQLITE_FLOAT:
            // Stored from a float, so the double converts back exactly.
            return static_cast<float>(sqlite3_column_double(row, kValueColumn));
        case SQLITE_NULL:
            // SQLite stores NaN as NULL.
            return std::numeric_limits<float>::quiet_NaN();
        default:
            return defaultValue;
    }
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::string out;
    // The overload takes the lock, so none is taken here.
    getString(key, out, defaultValue);
    return out;
}

void PreferenceStore::getString(std::string_view key, std::string& out,
                                std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    StatementUse use{statements_->get};
    sqlite3_stmt* row = find(key, Kind::String);
    if (!row || sqlite3_column_type(row, kValueColumn) != SQLITE_TEXT) {
        out.assign(defaultValue);
        return;
    }
    // The text is asked for before its size, the order SQLite advises, so that the byte count fits
    // the form returned. Using the count also keeps zero bytes inside the string.
    const unsigned char* text = sqlite3_column_text(row, kValueColumn);
    int bytes = sqlite3_column_bytes(row, kValueColumn);
    // A stored empty string is a value of its own and gives an empty result, not the default.
    if (!text || bytes <= 0) {
        out.clear();
        return;
    }
    out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

// Looks at the key alone, whatever its kind, so this can be true while getInt still returns its
// default. A failed lookup is logged and counts as absent.
bool PreferenceStore::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->has;
    StatementUse use{statement};
    if (bindKey(statement, key) != SQLITE_OK) {
        logFailure("looking up", key);
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) logFailure("looking up", key);
    return rc == SQLITE_ROW;
}

// For statements that return no rows, so SQLITE_DONE is the one success. The caller binds first
// and holds the mutex. No transaction is open around it, so the change is committed by the time
// this returns true.
bool PreferenceStore::run(sqlite3_stmt* statement, const char* operation, std::string_view key) {
    if (sqlite3_step(statement) != SQLITE_DONE) {
        logFailure(operation, key);
        return false;
    }
    return true;
}

// Replaces the whole row, kind included, so writing an int over a stored string turns the key into
// an int.
bool PreferenceStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->set;
    StatementUse use{statement};
    if (bindKey(statement, key) != SQLITE_OK ||
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int)) != SQLITE_OK ||
        sqlite3_bind_int(statement, 3, value) != SQLITE_OK) {
        logFailure("writing", key);
        return false;
    }
    return run(statement, "writing", key);
}

// Each float fits a double exactly, so nothing is lost on the way in. NaN ends up as NULL, which
// the table accepts because value has no NOT NULL.
bool PreferenceStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->set;
    StatementUse use{statement};
    if (bindKey(statement, key) != SQLITE_OK ||
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float)) != SQLITE_OK ||
        sqlite3_bind_double(statement, 3, static_cast<double>(value)) != SQLITE_OK) {
        logFailure("writing", key);
        return false;
    }
    return run(statement, "writing", key);
}

// Stored by length, and the bytes are not checked for being valid UTF-8.
bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->set;
    StatementUse use{statement};
    if (bindKey(statement, key) != SQLITE_OK ||
        sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String)) != SQLITE_OK ||
        sqlite3_bind_text64(statement, 3, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        logFailure("writing", key);
        return false;
    }
    return run(statement, "writing", key);
}

// Removing a key that does not exist is a success too: a DELETE that matches no row still ends in
// SQLITE_DONE.
bool PreferenceStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = statements_->remove;
    StatementUse use{statement};
    if (bindKey(statement, key) != SQLITE_OK) {
        logFailure("removing", key);
        return false;
    }
    return run(statement, "removing", key);
}

bool PreferenceStore::removeAll() {
    std::lock_guard lock(mutex_);
    StatementUse use{statements_->removeAll};
    // There is no key to bind; "every key" only fills the place of one in the log message.
    return run(statements_->removeAll, "removing", "every key");
}

// --- The process-wide store ---

namespace {

// Created on first use, so it does not depend on the order in which globals are set up. The mutex
// inside a store does not cover this pointer: open() and close() must not overlap with preference
// calls on other threads.
std::unique_ptr<PreferenceStore>& globalStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// Logs the misuse and returns null, so each caller needs its own fallback. The pointer holds only
// until the next close() or successful open().
PreferenceStore* storeFor(const char* call, std::string_view key) {
    PreferenceStore* store = globalStore().get();
    if (!store)
        Log::error("[Preferences]: " + std::string(call) + "(\"" + std::string(key) +
                   "\") called before the preference store was opened");
    return store;
}

}  // namespace

// Opens the process-wide store, giving a file with unreadable content one second chance under a
// fresh file. Other problems, such as a locked file, are returned with the file left in place. On
// failure the global store stays what it was before the call.
Result<void> Preferences::open(const fs::path& file) {
    PreferenceStore::OpenProblem problem = PreferenceStore::OpenProblem::Other;
    auto opened = PreferenceStore::open(file, &problem);
    if (!opened && problem == PreferenceStore::OpenProblem::Unreadable) {
        // SQLite has already folded in or dropped any journal beside it when it closed the file,
        // so the file alone holds everything.
        Result<fs::path> moved = Files::moveAside(file, "unreadable");
        if (!moved) return Failure{opened.error() + "; it cannot be moved aside: " + moved.error()};
        Log::error("[Preferences]: " + opened.error() + "; it is kept as " +
                   moved.value().string() + " and fresh preferences start");
        // No problem is asked for this time: a second failure is returned and nothing more is
        // moved.
        opened = PreferenceStore::open(file);
    }
    if (!opened) return Failure{opened.error()};
    // A store opened earlier is destroyed here, after the new one is ready.
    globalStore() = std::move(opened).value();
    return {};
}

Result<void> Preferences::openInFolder(const fs::path& folder) {
    return open(folder / PreferenceStore::kFileName);
}

void Preferences::close() {
    // Finishes the statements and the connection; does nothing when no store is open. Later calls
    // log an error until open() succeeds again.
    globalStore().reset();
}

// Asks without logging, unlike the calls that go through storeFor().
bool Preferences::isOpen() {
    return globalStore() != nullptr;
}

int Preferences::getInt(std::string_view key, int defaultValue) {
    PreferenceStore* store = storeFor("getInt", key);
    // A closed store and a missing key give the same default; only the closed store leaves an
    // error in the log.
    return store ? store->getInt(key, defaultValue) : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) {
    PreferenceStore* store = storeFor("getFloat", key);
    return store ? store->getFloat(key, defaultValue) : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore* store = storeFor("getString", key);
    return store ? store->getString(key, defaultValue) : std::string(defaultValue);
}

void Preferences::getString(std::string_view key, std::string& out, std::string_view defaultValue) {
    PreferenceStore* store = storeFor("getString", key);
    if (store)
        store->getString(key, out, defaultValue);
    else
        out.assign(defaultValue);
}

bool Preferences::has(std::string_view key) {
    PreferenceStore* store = storeFor("has", key);
    return store && store->has(key);
}

bool Preferences::setInt(std::string_view key, int value) {
    PreferenceStore* store = storeFor("setInt", key);
    // False means the value was not stored, whether no store is open or the write failed; the log
    // tells which.
    return store && store->setInt(key, value);
}

bool Preferences::setFloat(std::string_view key, float value) {
    PreferenceStore* store = storeFor("setFloat", key);
    return store && store->setFloat(key, value);
}

bool Preferences::setString(std::string_view key, std::string_view value) {
    PreferenceStore* store = storeFor("setString", key);
    return store && store->setString(key, value);
}

bool Preferences::remove(std::string_view key) {
    PreferenceStore* store = storeFor("remove", key);
    return store && store->remove(key);
}

bool Preferences::removeAll() {
    PreferenceStore* store = storeFor("removeAll", "");
    return store && store->removeAll();
}

}  // namespace gridlock
