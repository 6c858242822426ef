/*
 * Chooses the kind of task store from the location's prefix; the connection limit matters only for
 * PostgreSQL.
 */
#include "task_store.h"

namespace taskserver {

OpenedStore OpenTaskStore(const std::string& location, std::size_t connections) {
    if (location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0)
        return OpenPostgresTaskStore(location, connections);
    return OpenSqliteTaskStore(location);
}

}  // namespace taskserver
