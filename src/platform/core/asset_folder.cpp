/*
 * Settles which folder assets are read from and builds paths below it. One path is shared by the
 * whole program: it stays empty until set() stores a folder or the first root() call searches for
 * a default, and is then reused.
 */
#include "platform/core/asset_folder.h"

#include <system_error>

namespace gridlock {

namespace {

std::filesystem::path& chosen() {
    static std::filesystem::path p;
    return p;
}

std::filesystem::path findDefault() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // <build>/src/gridlock, <build>/tests/x, <build>/bench/x all find <build>/assets.
        for (const char* candidate : {"../assets", "assets", "../../assets"}) {
            std::filesystem::path p = exe.parent_path() / candidate;
            if (std::filesystem::is_directory(p, ec))
                return std::filesystem::weakly_canonical(p, ec);
        }
    }
#ifdef GRIDLOCK_SOURCE_ASSETS
    return GRIDLOCK_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace

const std::filesystem::path& AssetFolder::root() {
    // Empty means not chosen yet, so setting an empty path brings the search back on the next
    // call.
    if (chosen().empty()) chosen() = findDefault();
    return chosen();
}

void AssetFolder::set(std::filesystem::path folder) {
    chosen() = std::move(folder);
}

std::string AssetFolder::path(const std::string& relative) {
    return (root() / relative).string();
}

}  // namespace gridlock
