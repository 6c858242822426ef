#pragma once
// The task server's two endpoints, under a base path:
//   POST <base>TaskingApplicationphp/GetDataFromSdk.php  form: query (select every row of a
//        table), tablename (that table). Answers every row as
//        record?user...?pserial?device...?pN?tasks, N being the tasks a new device gets.
//   POST <base>TaskingApplicationphp/PostData.php  form: querry (an insert of one row or an
//        update of userData by serial). Answers one line saying what was done.
// Anything else (another path or method, a body over the limit, a missing field, a statement
// of another shape or for another table) gets HTTP 400 with a one-line reason and a log line,
// and nothing reaches the store.

#include <cstddef>
#include <string>

#include "statement.h"
#include "task_store.h"

namespace httplib {
class Server;
}

namespace taskserver {

// An urlencoded form larger than this is refused by the HTTP layer itself.
inline constexpr std::size_t kMaxBody = 8192;
// Every flag of a device at this count still fits an update within kMaxBody.
inline constexpr int kMaxNewDeviceTasks = 500;

struct ServiceOptions {
    std::string basePath = "/";  // starts and ends with '/'
    int newDeviceTasks = 31;
};

// Installs the handlers on the server, with its limits and socket options. The store must
// outlive it.
void InstallTaskService(httplib::Server& server, TaskStore& store, const ServiceOptions& options);

// The select's reply text for these rows.
std::string FormatRows(const std::vector<TaskRow>& rows, int newDeviceTasks);

}  // namespace taskserver
