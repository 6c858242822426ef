#pragma once
// Reading the save file at start, without ever losing a file that could not be read. A file
// that does not decode is reported and its backup ("<name>.bak", the file the last write
// replaced) is tried. Unreadable files are moved aside under a new name before the game goes
// on, so the next write can never replace them.

#include <filesystem>
#include <string>

#include "framework/save/global_save_data.h"

namespace Kestrel {

struct LoadedSaveFile {
    enum class Source {
        None,        // no file: a fresh save
        SaveFile,    // the save file itself
        Backup,      // the save file was missing or unreadable, its backup was read
        Unreadable,  // neither could be read: a fresh save
    };
    Source source = Source::None;
    GlobalSaveData data;
    std::string bytes;  // the file data came from, as read
    // Set when an unreadable save file could not be moved aside: writing would replace it, so
    // the caller must not write until someone has looked at it.
    bool writesUnsafe = false;
};

std::filesystem::path SaveBackupPath(const std::filesystem::path& savePath);

// For the game's own load: deletes the temporary files of interrupted writes, reads the file or
// its backup, and moves what could not be read aside.
LoadedSaveFile LoadSaveFile(const std::filesystem::path& savePath);
// For a look at the stored save that changes nothing on disk.
LoadedSaveFile PeekSaveFile(const std::filesystem::path& savePath);

}  // namespace Kestrel
