#pragma once
// Where the shipped, read-only data lives: levels, tuning, sounds, pictures, the font.
// The build copies assets/ next to the executable (<build>/assets); `--assets DIR` points
// the game at another folder of the same shapes.

#include <filesystem>
#include <string>

namespace gridlock {

class AssetFolder {
  public:
    // The folder in use: the one set, else <executable dir>/../assets, else the source tree's.
    static const std::filesystem::path& root();
    static void set(std::filesystem::path folder);
    // root() / relative, as a string for file APIs.
    static std::string path(const std::string& relative);
};

}  // namespace gridlock
