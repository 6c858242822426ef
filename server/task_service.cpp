/*
 * Answers HTTP form posts by parsing the statement in a field and running it on the TaskStore.
 * InstallTaskService() sets up the server once; after that a single POST handler checks path,
 * form, field, statement and kind in that order, and only then calls the store. A failed check
 * leaves through reject() with a 400, a failed store call through storeFailed() with a 500, and
 * both write a log line. What a request needs lives in locals of the handler, so the store is the
 * one thing that requests share here.
 */
#include "task_service.h"

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <sys/socket.h>

namespace taskserver {

namespace {

constexpr const char* kGetData = "TaskingApplicationphp/GetDataFromSdk.php";
constexpr const char* kPostData = "TaskingApplicationphp/PostData.php";

// Request texts go to the log as they came, less what could break or forge a line.
std::string printable(std::string_view text) {
    std::string out(text.substr(0, 200));
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text.size() > 200 ? out + "..." : out;
}

// The reason goes to the log and the client as given, so a caller that puts request text into it
// passes that through printable() first, as the unknown-path case does.
void reject(const httplib::Request& req, httplib::Response& res, const std::string& reason) {
    spdlog::warn("rejected {} {} from {}: {}", printable(req.method), printable(req.path),
                 req.remote_addr, reason);
    res.status = 400;
    res.set_content(reason + "\n", "text/plain");
}

void storeFailed(const httplib::Request& req, httplib::Response& res, const StoreError& error) {
    // The store's own message stays in the log; the client gets a fixed line.
    spdlog::error("{} {} from {}: {}", req.method, printable(req.path), req.remote_addr, error);
    res.status = 500;
    res.set_content("the task store failed\n", "text/plain");
}

// The form's fields, from the body only. Empty when it is a form, else why not.
std::string readForm(const httplib::Request& req, httplib::Params& form) {
    const std::string type = req.get_header_value("Content-Type");
    // A prefix test, so a type followed by "; charset=UTF-8" passes. A missing header reads as
    // empty and is refused.
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0)
        return "expected a form (application/x-www-form-urlencoded)";
    // Parsed afresh because req.params also holds what came in the URL's query string.
    httplib::detail::parse_query_text(req.body, form);
    return {};
}

// The one value of a field. Empty when it is there once, else why not.
std::string field(const httplib::Params& form, const char* name, std::string& value) {
    // The form is a multimap, where find() alone would quietly pick one of several values.
    const std::size_t count = form.count(name);
    if (count == 0) return std::string("the form has no \"") + name + "\" field";
    if (count > 1) return std::string("the form has more than one \"") + name + "\" field";
    value = form.find(name)->second;
    return {};
}

}  // namespace

std::string FormatRows(const std::vector<TaskRow>& rows, int newDeviceTasks) {
    // Per row, "?user" and "?device" take 5 + 7 = 12 bytes. The 32 covers both "?p", "?tasks" and
    // the digits of any int.
    std::size_t size = 32;
    for (const TaskRow& row : rows)
        size += row.userData.size() + row.deviceSerials.size() + 12;
    std::string out;
    out.reserve(size);
    // Records and serials are listed separately, matched only by position, so both loops must keep
    // the same order. Rows (a, 1) and (b, 2) with 31 tasks give
    // "a?userb?user?p1?device2?device?p31?tasks"; no rows give "?p?p31?tasks".
    for (const TaskRow& row : rows)
        out.append(row.userData).append("?user");
    out += "?p";
    for (const TaskRow& row : rows)
        out.append(row.deviceSerials).append("?device");
    out += "?p";
    out.append(std::to_string(newDeviceTasks)).append("?tasks");
    return out;
}

void InstallTaskService(httplib::Server& server, TaskStore& store, const ServiceOptions& options) {
    // The constants have no leading slash, so the base path must end with one, and start with one
    // to equal req.path.
    const std::string getData = options.basePath + kGetData;
    const std::string postData = options.basePath + kPostData;
    const int tasks = options.newDeviceTasks;

    server.set_payload_max_length(kMaxBody);
    // Replies go out at once: with Nagle's delay, each waited for the client's delayed ACK.
    server.set_tcp_nodelay(true);
    // Reuse of an address left in TIME_WAIT only: the HTTP layer's default also shares the
    // port with any later server of the same user, which would then take half the requests.
    server.set_socket_options([](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // The pattern takes every POST, so an unknown path gets a reason from reject() too. Paths and
    // count are captured by value because the handler outlives this call; the store is captured by
    // reference.
    server.Post(".*", [&store, getData, postData, tasks](const httplib::Request& req,
                                                         httplib::Response& res) {
        if (req.path != getData && req.path != postData)
            return reject(req, res, "unknown path " + printable(req.path));
        httplib::Params form;
        if (std::string problem = readForm(req, form); !problem.empty())
            return reject(req, res, problem);
        const bool isGet = req.path == getData;
        std::string text;
        // The two endpoints spell the field differently, and both spellings are part of the
        // protocol.
        if (std::string problem = field(form, isGet ? "query" : "querry", text); !problem.empty())
            return reject(req, res, problem);
        ParsedStatement parsed = ParseStatement(text);
        if (!parsed.statement) return reject(req, res, "statement refused: " + parsed.error);
        const Statement& s = *parsed.statement;

        if (isGet) {
            if (s.kind != Statement::Kind::SelectAll)
                return reject(req, res, "GetDataFromSdk takes only a select of every row");
            std::string tablename;
            if (std::string problem = field(form, "tablename", tablename); !problem.empty())
                return reject(req, res, problem);
            // An exact, case-sensitive comparison. The store is given s.table, the name that the
            // parser has checked.
            if (tablename != s.table)
                return reject(req, res, "the tablename field names another table than the query");
            std::vector<TaskRow> rows;
            if (StoreError e = store.selectAll(s.table, rows); !e.empty())
                return storeFailed(req, res, e);
            res.set_content(FormatRows(rows, tasks), "text/plain");
            return;
        }
        if (s.kind == Statement::Kind::Insert) {
            if (StoreError e = store.insert(s.table, {s.userData, s.deviceSerial}); !e.empty())
                return storeFailed(req, res, e);
            res.set_content("1 row inserted\n", "text/plain");
        } else if (s.kind == Statement::Kind::Update) {
            // An update that the store reports as done is a success even when no row had the
            // serial: the answer is then "0 rows updated".
            std::size_t changed = 0;
            if (StoreError e = store.update(s.table, s.userData, s.deviceSerial, changed);
                !e.empty())
                return storeFailed(req, res, e);
            res.set_content(std::to_string(changed) + " rows updated\n", "text/plain");
        } else {
            reject(req, res, "PostData takes only an insert or an update");
        }
    });
    auto wrongMethod = [](const httplib::Request& req, httplib::Response& res) {
        reject(req, res, "only POST is answered");
    };
    server.Get(".*", wrongMethod);
    server.Put(".*", wrongMethod);
    server.Patch(".*", wrongMethod);
    server.Delete(".*", wrongMethod);
    server.Options(".*", wrongMethod);
    // What the HTTP layer refuses by itself gets a reason line too, and a 400.
    server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // This handler also runs after the 400 and 500 answers made above. Those have a body and a
        // log line already, and without this test a store failure would be turned into a 400.
        if (!res.body.empty()) return;
        // Built before reject() is called, since that overwrites the status the text depends on.
        const std::string reason =
            res.status == 413
                ? "the request body is larger than " + std::to_string(kMaxBody) + " bytes"
                : "malformed request (HTTP " + std::to_string(res.status) + ")";
        reject(req, res, reason);
    });
}

}  // namespace taskserver
