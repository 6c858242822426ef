/*
 * Chooses the data folder, checks it on disk and remembers it for the process. The remembered path
 * is empty while no folder is open, and only a fully successful open() sets it.
 */
#include "platform/io/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace gridlock::DataFolder {

namespace fs = std::filesystem;

namespace {
fs::path g_folder;
}

Result<fs::path> locate(const std::string& explicitPath) {
    if (explicitPath.empty()) return defaultLocation();
    std::error_code ec;
    // Made absolute now, so a later change of working directory cannot move the folder.
    fs::path absolute = fs::absolute(explicitPath, ec);
    if (ec) return Failure{"Data folder " + explicitPath + " cannot be used: " + ec.message()};
    return absolute.lexically_normal();
}

Result<fs::path> prepare(const fs::path& folder) {
    const std::string name = "Data folder " + folder.string();
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    // A missing folder may also set the error code; that case goes on to be created below.
    if (ec && status.type() != fs::file_type::not_found)
        return Failure{name + " cannot be checked: " + ec.message()};
    if (status.type() == fs::file_type::not_found) {
        fs::create_directories(folder, ec);
        if (ec) return Failure{name + " cannot be created: " + ec.message()};
    } else if (status.type() != fs::file_type::directory) {
        return Failure{name + " is not a directory"};
    }
    // A folder needs execute permission too, or the files inside cannot be reached.
    if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
        return Failure{name + " is not readable and writable: " + std::strerror(errno)};
    return folder;
}

Result<fs::path> open(const std::string& explicitPath) {
    Result<fs::path> location = locate(explicitPath);
    if (!location) return location;
    Result<fs::path> prepared = prepare(location.value());
    // When either step fails, a folder opened earlier stays in place.
    if (prepared) g_folder = prepared.value();
    return prepared;
}

bool isOpen() {
    return !g_folder.empty();
}

const fs::path& path() {
    return g_folder;
}

void close() {
    g_folder.clear();
}

}  // namespace gridlock::DataFolder
