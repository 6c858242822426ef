// The task tables on a PostgreSQL server, through libpq: a small pool of connections, each
// with the statements of the tables it has used prepared on it. Every value is a bound
// parameter; the table name, a checked identifier, is quoted into the statement text.
#include <libpq-fe.h>

#include <condition_variable>
#include <mutex>
#include <set>

#include "task_store.h"

namespace taskserver {

namespace {

// SQLSTATEs that are answered rather than reported.
constexpr const char* kUndefinedTable = "42P01";
constexpr const char* kDuplicateTable = "42P07";
constexpr const char* kUniqueViolation = "23505";  // two servers making one table at once
constexpr const char* kDuplicateObject = "42710";  // the same, for the index

struct Result {
    PGresult* result;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType status() const { return PQresultStatus(result); }
    std::string state() const {
        const char* s = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        return s ? s : "";
    }
    std::string message() const {
        std::string m = PQresultErrorMessage(result);
        while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
            m.pop_back();
        return m;
    }
};

struct Connection {
    PGconn* conn = nullptr;
    std::set<std::string> prepared;  // tables whose statements this connection has
    ~Connection() { PQfinish(conn); }
};

// The URI without its password, for the log.
std::string withoutPassword(const std::string& uri) {
    const std::size_t scheme = uri.find("://");
    const std::size_t at = uri.find('@', scheme == std::string::npos ? 0 : scheme + 3);
    if (scheme == std::string::npos || at == std::string::npos) return uri;
    const std::size_t colon = uri.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return uri;
    return uri.substr(0, colon) + ":***" + uri.substr(at);
}

class PostgresTaskStore final : public TaskStore {
  public:
    PostgresTaskStore(std::string uri, std::size_t connections)
        : uri_(std::move(uri)), limit_(connections ? connections : 1) {}

    // Opens the first connection, so that a wrong address fails at start.
    StoreError start() {
        std::unique_ptr<Connection> c;
        if (StoreError e = connect(c); !e.empty()) return e;
        idle_.push_back(std::move(c));
        opened_ = 1;
        return {};
    }

    StoreError selectAll(const std::string& table, std::vector<TaskRow>& rows) override {
        rows.clear();
        return withConnection([&](Connection& c) -> StoreError {
            bool missing = false;
            if (StoreError e = prepare(c, table, missing); !e.empty() || missing) return e;
            Result r(
                PQexecPrepared(c.conn, ("s_" + table).c_str(), 0, nullptr, nullptr, nullptr, 0));
            if (r.status() != PGRES_TUPLES_OK)
                return "PostgreSQL, reading " + table + ": " + r.message();
            const int count = PQntuples(r.result);
            rows.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                rows.push_back({value(r.result, i, 0), value(r.result, i, 1)});
            return {};
        });
    }

    StoreError insert(const std::string& table, const TaskRow& row) override {
        return withConnection([&](Connection& c) -> StoreError {
            bool missing = false;
            if (StoreError e = prepare(c, table, missing); !e.empty()) return e;
            if (missing) {
                if (StoreError e = create(c, table); !e.empty()) return e;
                if (StoreError e = prepare(c, table, missing); !e.empty()) return e;
            }
            const char* values[] = {row.userData.c_str(), row.deviceSerials.c_str()};
            Result r(
                PQexecPrepared(c.conn, ("i_" + table).c_str(), 2, values, nullptr, nullptr, 0));
            if (r.status() != PGRES_COMMAND_OK)
                return "PostgreSQL, adding a row to " + table + ": " + r.message();
            return {};
        });
    }

    StoreError update(const std::string& table, const std::string& userData,
                      const std::string& deviceSerials, std::size_t& changed) override {
        changed = 0;
        return withConnection([&](Connection& c) -> StoreError {
            bool missing = false;
            if (StoreError e = prepare(c, table, missing); !e.empty() || missing) return e;
            const char* values[] = {userData.c_str(), deviceSerials.c_str()};
            Result r(
                PQexecPrepared(c.conn, ("u_" + table).c_str(), 2, values, nullptr, nullptr, 0));
            if (r.status() != PGRES_COMMAND_OK)
                return "PostgreSQL, updating " + table + ": " + r.message();
            changed = static_cast<std::size_t>(std::stoul(PQcmdTuples(r.result)));
            return {};
        });
    }

    std::string description() const override { return "PostgreSQL " + withoutPassword(uri_); }

  private:
    static std::string value(PGresult* r, int row, int column) {
        return std::string(PQgetvalue(r, row, column),
                           static_cast<std::size_t>(PQgetlength(r, row, column)));
    }

    StoreError connect(std::unique_ptr<Connection>& out) {
        auto c = std::make_unique<Connection>();
        c->conn = PQconnectdb(uri_.c_str());
        if (!c->conn || PQstatus(c->conn) != CONNECTION_OK) {
            std::string m = c->conn ? PQerrorMessage(c->conn) : "out of memory";
            while (!m.empty() && m.back() == '\n')
                m.pop_back();
            return "cannot connect to PostgreSQL " + withoutPassword(uri_) + ": " + m;
        }
        // Notices (such as "relation already exists, skipping") are not news.
        PQsetNoticeProcessor(
            c->conn, [](void*, const char*) {}, nullptr);
        out = std::move(c);
        return {};
    }

    // Runs `work` on a connection of the pool, opening one when all are busy and the limit
    // allows, else waiting for one. A connection that broke is dropped, not put back.
    template <class Work>
    StoreError withConnection(Work work) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            freed_.wait(lock, [this] { return !idle_.empty() || opened_ < limit_; });
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else {
                ++opened_;
            }
        }
        StoreError error;
        if (!c) error = connect(c);
        if (error.empty()) error = work(*c);
        std::lock_guard lock(mutex_);
        if (c && PQstatus(c->conn) == CONNECTION_OK)
            idle_.push_back(std::move(c));
        else
            --opened_;
        freed_.notify_one();
        return error;
    }

    // Prepares the table's statements on this connection; `missing` when the table is not there.
    StoreError prepare(Connection& c, const std::string& table, bool& missing) {
        missing = false;
        if (c.prepared.count(table)) return {};
        const std::string quoted = "\"" + table + "\"";
        const std::pair<std::string, std::string> statements[] = {
            {"s_", "SELECT \"userData\", \"deviceSerials\" FROM " + quoted + " ORDER BY id"},
            {"i_", "INSERT INTO " + quoted + " (\"userData\", \"deviceSerials\") VALUES ($1, $2)"},
            {"u_", "UPDATE " + quoted + " SET \"userData\" = $1 WHERE \"deviceSerials\" = $2"},
        };
        for (const auto& [prefix, sql] : statements) {
            Result r(PQprepare(c.conn, (prefix + table).c_str(), sql.c_str(), 0, nullptr));
            if (r.status() == PGRES_COMMAND_OK) continue;
            // The first statement fails when the table is not there, before any is kept.
            if (r.state() == kUndefinedTable) {
                missing = true;
                return {};
            }
            return "PostgreSQL, preparing \"" + sql + "\": " + r.message();
        }
        c.prepared.insert(table);
        return {};
    }

    StoreError create(Connection& c, const std::string& table) {
        const std::string quoted = "\"" + table + "\"";
        const std::string sqls[] = {
            "CREATE TABLE IF NOT EXISTS " + quoted +
                " (id BIGSERIAL PRIMARY KEY, \"userData\" TEXT NOT NULL, "
                "\"deviceSerials\" TEXT NOT NULL)",
            "CREATE INDEX IF NOT EXISTS \"" + table + ".serials\" ON " + quoted +
                " (\"deviceSerials\")",
        };
        for (const std::string& sql : sqls) {
            Result r(PQexec(c.conn, sql.c_str()));
            if (r.status() == PGRES_COMMAND_OK) continue;
            const std::string state = r.state();
            if (state == kDuplicateTable || state == kUniqueViolation || state == kDuplicateObject)
                continue;  // another connection made it meanwhile
            return "PostgreSQL, making the table " + table + ": " + r.message();
        }
        return {};
    }

    std::string uri_;
    std::size_t limit_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t opened_ = 0;  // idle and in use
};

}  // namespace

OpenedStore OpenPostgresTaskStore(const std::string& uri, std::size_t connections) {
    auto store = std::make_unique<PostgresTaskStore>(uri, connections);
    if (StoreError e = store->start(); !e.empty()) return {nullptr, e};
    return {std::move(store), {}};
}

}  // namespace taskserver
