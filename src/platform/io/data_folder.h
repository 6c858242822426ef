#pragma once
// The folder where the game keeps what it writes (preferences, saves, logs).

#include <filesystem>
#include <string>

#include "platform/io/result.h"

namespace gridlock::DataFolder {

// Where the folder is, without touching the disk: the explicit path when not empty (the
// app's --data-dir), else the platform's default (desktop: $XDG_DATA_HOME/gridlock, else
// $HOME/.local/share/gridlock). Fails when no location can be found.
Result<std::filesystem::path> locate(const std::string& explicitPath = {});

// Makes sure a folder is usable: creates it (and its parents) when missing, and fails when it
// cannot be created, is not a directory, or is not readable and writable. Never changes or
// removes anything already there.
Result<std::filesystem::path> prepare(const std::filesystem::path& folder);

// locate() then prepare(); on success the folder becomes the process-wide one.
Result<std::filesystem::path> open(const std::string& explicitPath = {});
bool isOpen();
// The folder open() chose; empty before.
const std::filesystem::path& path();
// Forgets the process-wide folder (tests).
void close();

// The platform's default location (one file per platform).
Result<std::filesystem::path> defaultLocation();

}  // namespace gridlock::DataFolder
