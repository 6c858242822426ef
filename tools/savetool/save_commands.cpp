/*
 * Turns a save file into JSON text and JSON text back into a save file. Both commands read the
 * whole input into memory and stop at the first step that fails, passing its message to one shared
 * reporting helper. Dumping decodes the bytes and prints the record; writing parses the JSON,
 * builds a checked record, encodes it and only then goes near the output path. Keeping the file
 * write last is what leaves an existing save alone when the input is bad.
 */
#include "savetool/save_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "savetool/save_json.h"

namespace Kestrel::savetool {

namespace {

// Far above any real save; keeps a wrong path (a disk image, say) from being read whole.
constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// Returns 1 in every case, so a caller can print the problem and fail in one return statement.
int report(std::ostream& err, const std::string& path, const std::string& message) {
    err << "savetool: " << path << ": " << message << "\n";
    return 1;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data did; nothing was consumed, so the read is simply
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Tested before the insert, so the vector never grows past the limit: exactly 64 MiB is
        // accepted, one byte more is refused.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxInputBytes) {
            error = "is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB";
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

// Writes to a new file beside the target and renames it into place.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         std::string& error) {
    // mkstemp overwrites the X characters in place, so it needs a writable, terminated array.
    // "a.sav" becomes "a.sav.XXXXXX", in the same directory, because rename cannot move a file
    // across file systems.
    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);  // includes the terminator
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::string("cannot create a file beside it: ") + std::strerror(errno);
        return false;
    }
    // Only for failures while fd is still open. The message is built first, since close and unlink
    // may change errno.
    auto fail = [&](const char* what) {
        error = std::string(what) + std::strerror(errno);
        ::close(fd);
        ::unlink(temp.data());
        return false;
    };
    // Keep the mode of the file being replaced; a new file gets the usual mode.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkstemp creates the file as 0600, so without this the replaced save would lose its
    // permissions.
    if (::fchmod(fd, mode) != 0) return fail("cannot set the file mode: ");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot write: ");
        // A write may take fewer bytes than asked; the next round continues from here.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail("cannot write: ");
    // The descriptor must not be closed a second time, so this path cleans up without the helper
    // above.
    if (::close(fd) != 0) {
        error = std::string("cannot write: ") + std::strerror(errno);
        ::unlink(temp.data());
        return false;
    }
    if (::rename(temp.data(), path.c_str()) != 0) {
        error = std::string("cannot replace: ") + std::strerror(errno);
        ::unlink(temp.data());
        return false;
    }
    return true;
}

}  // namespace

int dumpCommand(const std::string& savePath, std::ostream& out, std::ostream& err) {
    std::string error;
    auto bytes = readFile(savePath, error);
    if (!bytes) return report(err, savePath, error);
    SaveDecodeResult decoded = decodeGlobalSave(*bytes);
    if (!decoded.ok()) return report(err, savePath, "not a readable save file: " + decoded.error);
    out << saveToJson(*decoded.data).dump(2) << "\n";
    return out.good() ? 0 : report(err, "standard output", "cannot write");
}

int writeCommand(const std::string& jsonPath, const std::string& outPath, std::ostream& err) {
    std::string error;
    auto bytes = readFile(jsonPath, error);
    if (!bytes) return report(err, jsonPath, error);
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(bytes->begin(), bytes->end());
    } catch (const nlohmann::json::exception& e) {
        return report(err, jsonPath, std::string("not valid JSON: ") + e.what());
    }
    SaveFromJsonResult parsed = saveFromJson(json);
    if (!parsed.data) return report(err, jsonPath, parsed.error);
    SaveEncodeResult encoded = encodeGlobalSave(*parsed.data);
    // Encoding problems are reported against the JSON file, because that is where the values came
    // from.
    if (!encoded.ok()) return report(err, jsonPath, encoded.error);
    if (!writeFileAtomically(outPath, encoded.bytes, error)) return report(err, outPath, error);
    return 0;
}

}  // namespace Kestrel::savetool
