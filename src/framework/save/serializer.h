#pragma once
// The file side of saving: where the game's files live (the data folder) and how a save is
// written to and read from one. Writes are atomic (temporary file, flush, rename), so an
// interrupted write leaves the previous file whole.

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/save/global_save_data.h"
#include "platform/io/files.h"
#include "platform/io/result.h"

namespace Kestrel {

// The outcome of reading a save file. Only a file that decoded completely is Read; a missing
// file gives a fresh (default) save, and an unreadable one says why, naming the file.
struct SaveFileRead {
    enum class Outcome { Read, Missing, Unreadable };
    Outcome outcome = Outcome::Missing;
    GlobalSaveData data;
    // The file as read, when Read: kept so that nothing in it is lost when a save object in it
    // turns out unreadable.
    std::string bytes;
    std::string error;
};

class Serializer {
  public:
    enum class SerializeType { Binary = 0, Xml = 1 };

    // Far above any real save; keeps a wrong file from being read whole.
    static constexpr std::size_t kMaxSaveFileBytes = std::size_t{64} << 20;

    // The data folder followed by "/", found once on first use (the folder the app opened,
    // else the platform's default). Empty when no folder can be used; the error is logged.
    static const std::string& persistentDataPath();
    // A file directly inside the data folder. Fails for anything but a plain file name (no
    // folders, no "." or ".."), and when there is no data folder.
    static gridlock::Result<std::filesystem::path> PathAtPDP(std::string_view fileName);

    // secureKey is accepted for callers that pass one and is not used. The XML form is not
    // supported here: it is reported and the binary form is used instead.
    static gridlock::Result<void> SerializeToPDP(const GlobalSaveData& object,
                                                 std::string_view fileName,
                                                 SerializeType serializationType,
                                                 std::string_view secureKey = {});
    static SaveFileRead DeserializeFromPDP(std::string_view fileName,
                                           SerializeType serializationType,
                                           std::string_view secureKey = {},
                                           bool logIfFileNotExists = true);

    // Encodes and writes atomically; with Backup::KeepPrevious the file it replaces stays as
    // "<name>.bak".
    static gridlock::Result<void> BinarySerializeToPath(
        const GlobalSaveData& object, const std::filesystem::path& absolutePath,
        gridlock::Files::Backup backup = gridlock::Files::Backup::None);
    // A missing file warns only when asked to ("File at path : "..." does not exist.").
    static SaveFileRead BinaryDeserializeFromPath(const std::filesystem::path& absolutePath,
                                                  bool logIfFileNotExists);

    static bool FileExistsAtPDP(std::string_view fileName);
    // A missing file is no error.
    static gridlock::Result<void> DeleteFileAtPDP(std::string_view fileName);

    // Forgets the data folder found, so that the next use looks again (tests open their own).
    static void WipeStatics();

  private:
    static SerializeType Dispatch(SerializeType serializationType);
};

}  // namespace Kestrel
