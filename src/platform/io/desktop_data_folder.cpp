// Desktop default: the XDG base-directory rule. Relative XDG_DATA_HOME values are ignored,
// as the rule asks.
#include <cstdlib>
#include <string_view>

#include "platform/io/data_folder.h"

namespace gridlock::DataFolder {

Result<std::filesystem::path> defaultLocation() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::string_view(xdg).front() == '/')
        return std::filesystem::path(xdg) / "gridlock";
    const char* home = std::getenv("HOME");
    if (home && *home && std::string_view(home).front() == '/')
        return std::filesystem::path(home) / ".local" / "share" / "gridlock";
    return Failure{
        "No data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; pass "
        "--data-dir"};
}

}  // namespace gridlock::DataFolder
