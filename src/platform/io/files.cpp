#include "platform/io/files.h"

#include <fcntl.h>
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
    // Closes now so that the caller sees the error close() may report.
    int close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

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
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";

    std::string pattern = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return Failure{prefix + "cannot create a temporary file: " + reason(errno)};
    const fs::path temporary(name.data());

    auto fail = [&](const std::string& what) {
        ::unlink(temporary.c_str());
        return Failure{prefix + what};
    };
    // Plain write() has no user-space buffer, so fsync alone puts the bytes on disk.
    if (!writeAllBytes(fd.get(), content)) return fail(reason(errno));
    if (::fsync(fd.get()) != 0) return fail(reason(errno));
    if (fd.close() != 0) return fail(reason(errno));

    if (backup == Backup::KeepPrevious) {
        std::string error;
        if (!keepPrevious(file, error)) return fail(error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(reason(errno));
    syncFolder(folder);
    return {};
}

Result<fs::path> moveAside(const fs::path& file, std::string_view tag) {
    const std::string prefix = "Cannot move " + file.string() + " aside: ";
    if (!validTag(tag)) return Failure{prefix + "the tag must be letters, digits, - or _"};
    if (!pathExists(file)) return Failure{prefix + reason(ENOENT)};

    const std::string base = file.filename().string() + "." + std::string(tag) + "-" + timestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        fs::path candidate =
            file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        // link() refuses an existing name atomically, so nothing is ever replaced.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            if (::unlink(file.c_str()) != 0) {
                int error = errno;
                ::unlink(candidate.c_str());
                return Failure{prefix + reason(error)};
            }
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
            return Failure{prefix + reason(errno)};
        // No hard links on this file system: check, then rename.
        if (pathExists(candidate)) continue;
        if (::rename(file.c_str(), candidate.c_str()) != 0) return Failure{prefix + reason(errno)};
        return candidate;
    }
    return Failure{prefix + "no free name left"};
}

}  // namespace gridlock::Files
