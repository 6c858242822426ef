/*
 * Maps plain file names to paths in the data folder, and moves whole saves between memory and
 * those files. The PDP methods resolve the name through PathAtPDP, then leave the work to the
 * path-based methods, which encode or decode the binary form. The folder is looked up once and
 * shared by all calls until WipeStatics. Failures come back as results with a message that callers
 * can log.
 */
#include "framework/save/serializer.h"

#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"

namespace Kestrel {

namespace fs = std::filesystem;

namespace {

// An unset optional means the folder was not looked for yet; an empty string means it was looked
// for and none could be used. Being local to a function, the value is constructed on first use,
// whatever the order in which other statics are set up.
std::optional<std::string>& cachedDataPath() {
    static std::optional<std::string> path;
    return path;
}

// Both kinds of slash are refused, so "a/b" and "..\x" fail while "save.dat" passes. A NUL is
// refused because C calls such as unlink would end the path there.
bool plainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace

const std::string& Serializer::persistentDataPath() {
    std::optional<std::string>& cached = cachedDataPath();
    if (!cached) {
        if (!gridlock::DataFolder::isOpen()) {
            gridlock::Result<fs::path> opened = gridlock::DataFolder::open();
            if (!opened) gridlock::Log::error("[Serializer]: No data folder: " + opened.error());
        }
        // A failed lookup is cached too, so neither the search nor its error is repeated until
        // WipeStatics. The "/" is added here because PathAtPDP joins folder and name as plain
        // text.
        cached = gridlock::DataFolder::isOpen() ? gridlock::DataFolder::path().string() + "/"
                                                : std::string();
    }
    // This refers to the cached string itself, so it must not be kept across WipeStatics.
    return *cached;
}

gridlock::Result<fs::path> Serializer::PathAtPDP(std::string_view fileName) {
    if (!plainFileName(fileName)) {
        return gridlock::Failure{"\"" + std::string(fileName) +
                                 "\" is not a plain file name inside the data folder"};
    }
    const std::string& folder = persistentDataPath();
    if (folder.empty()) {
        return gridlock::Failure{"no data folder for \"" + std::string(fileName) + "\""};
    }
    return fs::path(folder + std::string(fileName));
}

Serializer::SerializeType Serializer::Dispatch(SerializeType serializationType) {
    switch (serializationType) {
        case SerializeType::Binary:
            break;
        case SerializeType::Xml:
            gridlock::Log::warning(
                "[Serializer]: The XML form is not supported on this platform; using the "
                "binary form.");
            break;
        default:
            gridlock::Log::error("Serialization type is not found.");
            break;
    }
    // The result is the binary form whatever was asked for; the callers here go straight on to the
    // binary methods and make this call for its messages.
    return SerializeType::Binary;
}

gridlock::Result<void> Serializer::SerializeToPDP(const GlobalSaveData& object,
                                                  std::string_view fileName,
                                                  SerializeType serializationType,
                                                  std::string_view /*secureKey*/) {
    Dispatch(serializationType);
    gridlock::Result<fs::path> path = PathAtPDP(fileName);
    if (!path) return gridlock::Failure{"Cannot write the save: " + path.error()};
    return BinarySerializeToPath(object, path.value());
}

SaveFileRead Serializer::DeserializeFromPDP(std::string_view fileName,
                                            SerializeType serializationType,
                                            std::string_view /*secureKey*/,
                                            bool logIfFileNotExists) {
    Dispatch(serializationType);
    gridlock::Result<fs::path> path = PathAtPDP(fileName);
    if (!path) {
        SaveFileRead read;
        read.outcome = SaveFileRead::Outcome::Unreadable;
        read.error = "Cannot read the save: " + path.error();
        return read;
    }
    return BinaryDeserializeFromPath(path.value(), logIfFileNotExists);
}

gridlock::Result<void> Serializer::BinarySerializeToPath(const GlobalSaveData& object,
                                                         const fs::path& absolutePath,
                                                         gridlock::Files::Backup backup) {
    // Encoding is finished in memory before the file is touched, so a save that cannot be encoded
    // leaves the existing file as it was.
    SaveEncodeResult encoded = encodeGlobalSave(object);
    if (!encoded.ok()) {
        return gridlock::Failure{"Cannot write " + absolutePath.string() + ": " + encoded.error};
    }
    // Only a view: encoded must stay alive until writeAtomic returns.
    std::string_view bytes(reinterpret_cast<const char*>(encoded.bytes.data()),
                           encoded.bytes.size());
    return gridlock::Files::writeAtomic(absolutePath, bytes, backup);
}

SaveFileRead Serializer::BinaryDeserializeFromPath(const fs::path& absolutePath,
                                                   bool logIfFileNotExists) {
    SaveFileRead read;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone does not count as
    // Missing.
    const fs::file_status status = fs::symlink_status(absolutePath, ec);
    // Tested before ec, because the library may set ec for a missing file as well.
    if (status.type() == fs::file_type::not_found) {
        if (logIfFileNotExists) {
            gridlock::Log::warning("File at path : \"" + absolutePath.string() +
                                   "\" does not exist.");
        }
        read.outcome = SaveFileRead::Outcome::Missing;
        return read;
    }
    // From here on a save exists or may exist, so every early return reports Unreadable, and a
    // caller can tell it from a fresh start.
    read.outcome = SaveFileRead::Outcome::Unreadable;
    if (ec) {
        read.error = "Cannot read " + absolutePath.string() + ": " + ec.message();
        return read;
    }
    gridlock::Result<std::string> bytes = gridlock::Files::readAll(absolutePath, kMaxSaveFileBytes);
    if (!bytes) {
        read.error = bytes.error();
        return read;
    }
    std::string& content = bytes.value();
    SaveDecodeResult decoded = decodeGlobalSave(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    if (!decoded.ok()) {
        read.error = absolutePath.string() + ": not a readable save file: " + decoded.error;
        return read;
    }
    read.outcome = SaveFileRead::Outcome::Read;
    read.data = std::move(*decoded.data);
    read.bytes = std::move(content);
    return read;
}

bool Serializer::FileExistsAtPDP(std::string_view fileName) {
    gridlock::Result<fs::path> path = PathAtPDP(fileName);
    if (!path) return false;
    std::error_code ec;
    // When the lookup itself fails, for example for lack of permission, the answer is false,
    // whereas BinaryDeserializeFromPath reports Unreadable for the same path.
    return fs::symlink_status(path.value(), ec).type() != fs::file_type::not_found && !ec;
}

gridlock::Result<void> Serializer::DeleteFileAtPDP(std::string_view fileName) {
    gridlock::Result<fs::path> path = PathAtPDP(fileName);
    if (!path) return gridlock::Failure{"Cannot delete: " + path.error()};
    // ENOENT counts as success, so deleting the same name twice gives no error. unlink removes a
    // link, not its target.
    if (::unlink(path.value().c_str()) != 0 && errno != ENOENT) {
        return gridlock::Failure{"Cannot delete " + path.value().string() + ": " +
                                 std::strerror(errno)};
    }
    return {};
}

void Serializer::WipeStatics() {
    cachedDataPath().reset();
}

}  // namespace Kestrel
