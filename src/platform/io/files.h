#pragma once
// Whole-file reads and crash-safe writes for the game's own files.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/result.h"

namespace gridlock::Files {

inline constexpr std::size_t kDefaultReadLimit = 16u * 1024u * 1024u;

// The whole content of a regular file; fails when it is missing, unreadable, not a regular
// file, or longer than maxBytes.
Result<std::string> readAll(const std::filesystem::path& file,
                            std::size_t maxBytes = kDefaultReadLimit);

enum class Backup { None, KeepPrevious };

// Replaces the file's content so that a crash at any point leaves either the old or the new
// content, never a mix: the text goes to a temporary file in the same folder (".<name>.tmp-*",
// locked while it is written), is flushed to disk, then renamed over the target, and the
// folder is flushed so that the rename itself survives a power cut. With KeepPrevious the old
// file stays as "<name>.bak" (replacing an older .bak). On failure the target is untouched.
Result<void> writeAtomic(const std::filesystem::path& file, std::string_view content,
                         Backup backup = Backup::None);

// Deletes the temporary files that writes of this file left behind when their process died
// in the middle (a kill, a power cut). A temporary file still locked by a live writer is left
// alone. Returns how many were deleted.
Result<int> removeLeftoverTemporaries(const std::filesystem::path& file);

// Renames the file to "<name>.<tag>-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when that is
// taken) in the same folder, never replacing an existing file. Returns the new path. Used to
// keep a file that could not be read, so that a fresh one can take its place.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                        std::string_view tag = "aside");

// Writes content, flushed to disk, to a new file named as moveAside names it, never replacing
// an existing file. Returns the new path. Used to keep the bytes of a file as they were before
// a write replaces what could not be read in them.
Result<std::filesystem::path> keepCopy(const std::filesystem::path& file, std::string_view content,
                                       std::string_view tag);

}  // namespace gridlock::Files
