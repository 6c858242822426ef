/*
 * Tries a save path, then its backup, and reports which of them gave the data. Both entry points
 * share Read, and its moveUnreadable flag decides whether files that fail to decode are moved
 * aside or left in place. Failures are logged and turned into a source value, so the caller gets
 * usable data in each case, empty when nothing could be read.
 */
#include "framework/save/save_file_loader.h"

#include "framework/save/serializer.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace Kestrel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAsideTag = "unreadable";

// Returns false when the file is still in place.
bool MoveAside(const fs::path& file) {
    gridlock::Result<fs::path> moved = gridlock::Files::moveAside(file, kAsideTag);
    if (!moved) {
        gridlock::Log::error("[Save Controller]: " + moved.error());
        return false;
    }
    gridlock::Log::warning("[Save Controller]: The unreadable file " + file.string() +
                           " is kept as " + moved.value().string());
    return true;
}

// For example, an unreadable save with a good backup is moved aside and gives source Backup. A
// missing save with an unreadable backup moves only the backup and gives source Unreadable.
LoadedSaveFile Read(const fs::path& savePath, bool moveUnreadable) {
    LoadedSaveFile loaded;
    SaveFileRead main = Serializer::BinaryDeserializeFromPath(savePath, false);
    if (main.outcome == SaveFileRead::Outcome::Read) {
        loaded.source = LoadedSaveFile::Source::SaveFile;
        loaded.data = std::move(main.data);
        loaded.bytes = std::move(main.bytes);
        return loaded;
    }
    const fs::path backupPath = SaveBackupPath(savePath);
    if (main.outcome == SaveFileRead::Outcome::Unreadable) {
        gridlock::Log::error("[Save Controller]: " + main.error);
    }
    SaveFileRead backup = Serializer::BinaryDeserializeFromPath(backupPath, false);
    // Only when both are missing does the source stay None. A missing save with a backup present
    // goes on to the backup.
    if (main.outcome == SaveFileRead::Outcome::Missing &&
        backup.outcome == SaveFileRead::Outcome::Missing) {
        return loaded;  // a first run
    }

    // Keep the unreadable main file away from the next write, which would rename over it.
    if (main.outcome == SaveFileRead::Outcome::Unreadable && moveUnreadable &&
        !MoveAside(savePath)) {
        // Reading goes on all the same: the backup may still load, but the controller then refuses
        // to write over the main file.
        loaded.writesUnsafe = true;
    }
    if (backup.outcome == SaveFileRead::Outcome::Read) {
        gridlock::Log::warning("[Save Controller]: Loaded the backup " + backupPath.string());
        loaded.source = LoadedSaveFile::Source::Backup;
        loaded.data = std::move(backup.data);
        loaded.bytes = std::move(backup.bytes);
        return loaded;
    }
    // A missing backup skips this block, as there is nothing to move; the main file was unreadable
    // then.
    if (backup.outcome == SaveFileRead::Outcome::Unreadable) {
        gridlock::Log::error("[Save Controller]: " + backup.error);
        // The next write but one would replace the backup.
        if (moveUnreadable && !MoveAside(backupPath)) loaded.writesUnsafe = true;
    }
    gridlock::Log::error("[Save Controller]: No readable save; starting a fresh one");
    loaded.source = LoadedSaveFile::Source::Unreadable;
    return loaded;
}

}  // namespace

// Appends to the whole name instead of replacing an extension: "save" becomes "save.bak", and
// "a.dat" would become "a.dat.bak".
fs::path SaveBackupPath(const fs::path& savePath) {
    fs::path backup = savePath;
    backup += ".bak";
    return backup;
}

LoadedSaveFile LoadSaveFile(const fs::path& savePath) {
    // A write killed half-way leaves its temporary file; it never counts as a save.
    gridlock::Result<int> removed = gridlock::Files::removeLeftoverTemporaries(savePath);
    // A failed clean-up is only logged, and the save is read regardless.
    if (!removed) {
        gridlock::Log::warning("[Save Controller]: " + removed.error());
    } else if (removed.value() > 0) {
        gridlock::Log::info("[Save Controller]: Removed " + std::to_string(removed.value()) +
                            " temporary file(s) left by interrupted writes");
    }
    return Read(savePath, true);
}

// With moving switched off, writesUnsafe stays false here even when a file is unreadable, so it
// says nothing about whether writing is allowed.
LoadedSaveFile PeekSaveFile(const fs::path& savePath) {
    return Read(savePath, false);
}

}  // namespace Kestrel
