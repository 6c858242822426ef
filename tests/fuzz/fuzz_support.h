#pragma once
// What the fuzz targets share: a scratch folder of the process's own for the files a reader
// wants on disk, inputs cut into sections, and the one way to report a broken property
// (libFuzzer keeps the input that aborted).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace gridlock::fuzz {

// In memory where the machine has /dev/shm (a store file per input is much faster there), else
// the temporary folder. Removed when the process ends normally; a crashed run leaves it.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string name = (base / "gridlock-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            std::perror("gridlock fuzz: cannot make a scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchFolder(), ec);
        });
        return std::filesystem::path(name);
    }();
    return folder;
}

// A fresh, empty folder inside the scratch folder.
inline std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path folder = scratchFolder() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "gridlock fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input cut at each NUL byte: several files in one input (the text formats have no NUL).
inline std::vector<std::string_view> sections(const std::uint8_t* data, std::size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = all.find('\0', start);
        parts.push_back(all.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A property the reader promises does not hold: libFuzzer saves the input.
[[noreturn]] inline void broken(const std::string& what) {
    std::fprintf(stderr, "broken property: %s\n", what.c_str());
    std::abort();
}

}  // namespace gridlock::fuzz
