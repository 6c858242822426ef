#include "platform/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace gridlock::Files {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

// Closes a descriptor on every exit path.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool writeAllBytes(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a finished rename durable; some file systems cannot sync folders, which only weakens
// durability against power loss, so failures here are not reported.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool pathExists(const fs::path& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Hard links make "replace the backup, keep the current file" a single step; where the file
// system has none, the previous file is renamed instead.
bool keepPrevious(const fs::path& file, std::string& error) {
    if (!pathExists(file)) return true;
    fs::path backup = file;
    backup += ".bak";
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        error = "cannot replace the backup " + backup.string() + ": " + reason(errno);
        return false;
    }
    if (::link(file.c_str(), backup.c_str()) == 0) return true;
    if (::rename(file.c_str(), backup.c_str()) == 0) return true;
    error = "cannot keep the previous file as " + backup.string() + ": " + reason(errno);
    return false;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool validTag(std::string_view tag) {
    if (tag.empty()) return false;
    for (char c : tag) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::string temporaryPrefix(const fs::path& file) {
    std::string prefix = ".";
    prefix += file.filename().string();
    prefix += ".tmp-";
    return prefix;
}

fs::path folderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A new temporary file beside `file`, named as removeLeftoverTemporaries expects and locked
// for as long as the descriptor stays open, so that a cleaner in another process leaves it be.
// Returns the descriptor (or -1 with errno set) and the name.
int createTemporary(const fs::path& file, fs::path& temporary) {
    std::string pattern = (folderOf(file) / (temporaryPrefix(file) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Nobody else can hold the lock of a file made a moment ago; a failure would only let a
    // cleaner remove it, which the rename then reports.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    temporary = name.data();
    return fd;
}

// Gives `source` the name "<file>.<tag>-<YYYYMMDD-HHMMSS>" (with "-2", "-3"... when that is
// taken) beside `file`, never replacing an existing file; `source` is gone afterwards.
Result<fs::path> placeUnderFreeName(const fs::path& source, const fs::path& file,
                                    std::string_view tag, const std::string& prefix) {
    const std::string base = file.filename().string() + "." + std::string(tag) + "-" + timestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        fs::path candidate =
            file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        // link() refuses an existing name atomically, so nothing is ever replaced.
        if (::link(source.c_str(), candidate.c_str()) == 0) {
            if (::unlink(source.c_str()) != 0) {
                int error = errno;
                ::unlink(candidate.c_str());
                return Failure{prefix + reason(error)};
            }
            syncFolder(folderOf(file));
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
            return Failure{prefix + reason(errno)};
        // No hard links on this file system: check, then rename.
        if (pathExists(candidate)) continue;
        if (::rename(source.c_str(), candidate.c_str()) != 0)
            return Failure{prefix + reason(errno)};
        syncFolder(folderOf(file));
        return candidate;
    }
    return Failure{prefix + "no free name left"};
}

}  // namespace

Result<std::string> readAll(const fs::path& file, std::size_t maxBytes) {
    const std::string prefix = "Cannot read " + file.string() + ": ";
    // O_NONBLOCK keeps a FIFO in the file's place from hanging the open; regular files
    // ignore it.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return Failure{prefix + reason(errno)};
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) return Failure{prefix + reason(errno)};
    if (!S_ISREG(info.st_mode)) return Failure{prefix + "not a regular file"};
    auto tooLong = [&](std::uint64_t size) {
        return Failure{prefix + "it is " + std::to_string(size) + " bytes, over the limit of " +
                       std::to_string(maxBytes) + " bytes"};
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return tooLong(static_cast<std::uint64_t>(info.st_size));

    // The size is only a hint: the file may grow or shrink while it is read.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failure{prefix + reason(errno)};
        }
        if (got == 0) break;
        if (content.size() + static_cast<std::size_t>(got) > maxBytes)
            return tooLong(content.size() + static_cast<std::size_t>(got));
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

Result<void> writeAtomic(const fs::path& file, std::string_view content, Backup backup) {
    const std::string prefix = "Cannot write " + file.string() + ": ";
    if (file.filename().empty()) return Failure{prefix + "the path names no file"};

    fs::path temporary;
    // The descriptor stays open, and the file locked, until the rename is done.
    FileDescriptor fd(createTemporary(file, temporary));
    if (fd.get() < 0) return Failure{prefix + "cannot create a temporary file: " + reason(errno)};

    auto fail = [&](const std::string& what) {
        ::unlink(temporary.c_str());
        return Failure{prefix + what};
    };
    // Plain write() has no user-space buffer, so fsync alone puts the bytes on disk.
    if (!writeAllBytes(fd.get(), content)) return fail(reason(errno));
    if (::fsync(fd.get()) != 0) return fail(reason(errno));

    if (backup == Backup::KeepPrevious) {
        std::string error;
        if (!keepPrevious(file, error)) return fail(error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(reason(errno));
    syncFolder(folderOf(file));
    return {};
}

Result<int> removeLeftoverTemporaries(const fs::path& file) {
    const fs::path folder = folderOf(file);
    const std::string prefix = temporaryPrefix(file);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return Failure{"Cannot look for leftover temporary files in " + folder.string() + ": " +
                       reason(errno)};
    int removed = 0;
    std::string problem;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // mkostemp adds six characters to the prefix.
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
        const fs::path path = folder / std::string(name);
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (fd.get() < 0) continue;  // gone already, or not a plain file of ours
        struct stat info;
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A writer holds its lock until its rename: a file we can lock has no writer left.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::unlink(path.c_str()) == 0)
            ++removed;
        else if (errno != ENOENT)
            problem = "Cannot delete " + path.string() + ": " + reason(errno);
    }
    ::closedir(dir);
    if (removed > 0) syncFolder(folder);
    if (!problem.empty()) return Failure{problem};
    return removed;
}

Result<fs::path> moveAside(const fs::path& file, std::string_view tag) {
    const std::string prefix = "Cannot move " + file.string() + " aside: ";
    if (!validTag(tag)) return Failure{prefix + "the tag must be letters, digits, - or _"};
    if (!pathExists(file)) return Failure{prefix + reason(ENOENT)};
    return placeUnderFreeName(file, file, tag, prefix);
}

Result<fs::path> keepCopy(const fs::path& file, std::string_view content, std::string_view tag) {
    const std::string prefix = "Cannot keep a copy of " + file.string() + ": ";
    if (!validTag(tag)) return Failure{prefix + "the tag must be letters, digits, - or _"};
    if (file.filename().empty()) return Failure{prefix + "the path names no file"};

    fs::path temporary;
    FileDescriptor fd(createTemporary(file, temporary));
    if (fd.get() < 0) return Failure{prefix + "cannot create a temporary file: " + reason(errno)};
    if (!writeAllBytes(fd.get(), content) || ::fsync(fd.get()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Failure{prefix + reason(error)};
    }
    Result<fs::path> placed = placeUnderFreeName(temporary, file, tag, prefix);
    if (!placed) ::unlink(temporary.c_str());
    return placed;
}

}  // namespace gridlock::Files
