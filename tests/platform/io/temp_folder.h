/*
 * Lets file tests work in a folder of their own and compare whole files as strings.
 */
#pragma once
// A fresh folder under the system temp folder, removed with everything in it afterwards.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gridlock::testing {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp writes the generated name over the six X characters, so it needs a modifiable
        // buffer.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gridlock-io-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away its rights to the folder, and its entries could not be
        // deleted then. The error code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Two copies would both delete the same folder, the first while the other is still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sorting is what makes comparisons with a fixed
    // list work.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace gridlock::testing
