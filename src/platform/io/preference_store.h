#pragma once
// Small values by key (ints, floats, strings) in one SQLite file in the data folder. Every
// write commits at once, so values survive a restart and a killed process. A read with a
// missing key, or a key holding another type, returns the caller's default.
//
// Opening checks the file first: one that is not a database, is damaged, or belongs to
// something else fails with a message naming it, and is left exactly as it was. Two processes
// may open the same new file at once: one creates the table, the other waits and uses it.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/io/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gridlock {

class PreferenceStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Why an open failed: the file holds something that is not a readable store of ours, which
    // a fresh file can replace once it is moved aside, or anything else (no access, locked for
    // too long, disk errors), which a fresh file would not mend.
    enum class OpenProblem { Unreadable, Other };

    // Opens (or creates) the store file.
    static Result<std::unique_ptr<PreferenceStore>> open(const std::filesystem::path& file,
                                                         OpenProblem* problem = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::filesystem::path& file() const { return file_; }

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    // The same into the caller's string, whose buffer is reused: no allocation once it has
    // room (for what a frame reads again and again).
    void getString(std::string_view key, std::string& out,
                   std::string_view defaultValue = {}) const;
    bool has(std::string_view key) const;

    // False, with an error line, when the write failed (disk full, file gone read-only).
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    bool removeAll();

  private:
    enum class Kind { Int = 1, Float = 2, String = 3 };
    struct Statements;

    PreferenceStore(std::filesystem::path file, sqlite3* db,
                    std::unique_ptr<Statements> statements);
    // The statement positioned on the key's row when it holds a value of this kind, or null.
    // The caller reads the value column and then resets the statement.
    sqlite3_stmt* find(std::string_view key, Kind kind) const;
    // Runs a prepared write whose parameters are bound; logs on failure.
    bool run(sqlite3_stmt* statement, const char* operation, std::string_view key);
    void logFailure(const char* operation, std::string_view key) const;

    std::filesystem::path file_;
    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
    mutable std::mutex mutex_;  // one connection, cached statements: one caller at a time
};

// The process-wide store that game code calls directly. The app opens it once at start;
// before that (or after a failed open) every call logs an error and returns the default.
class Preferences {
  public:
    // A file that is not a readable store (damaged, not a database, another program's) is moved
    // aside ("<name>.unreadable-<time>", kept whole), the error is logged and a fresh store
    // starts. Fails only when no store can be opened at all.
    static Result<void> open(const std::filesystem::path& file);
    // Opens PreferenceStore::kFileName in the folder.
    static Result<void> openInFolder(const std::filesystem::path& folder);
    static void close();
    static bool isOpen();

    static int getInt(std::string_view key, int defaultValue = 0);
    static float getFloat(std::string_view key, float defaultValue = 0.f);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void getString(std::string_view key, std::string& out,
                          std::string_view defaultValue = {});
    static bool has(std::string_view key);
    static bool setInt(std::string_view key, int value);
    static bool setFloat(std::string_view key, float value);
    static bool setString(std::string_view key, std::string_view value);
    static bool remove(std::string_view key);
    static bool removeAll();
};

}  // namespace gridlock
