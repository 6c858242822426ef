#pragma once
// Decodes a save file's binary object stream into a save record. The input is untrusted: every
// count, length and object number is checked against the stream before it is used, only the
// save file's own classes are accepted, and any damage is reported with its byte offset.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "framework/save/global_save_data.h"

namespace Kestrel {

struct SaveDecodeResult {
    std::optional<GlobalSaveData> data;
    std::string libraryName;  // the code module the root class names
    std::string error;        // "byte N: what was wrong"; empty on success
    bool ok() const { return data.has_value(); }
};

// Accepts any library name, members in any order and references to records further on.
// Never throws.
SaveDecodeResult decodeGlobalSave(std::span<const std::uint8_t> bytes);

}  // namespace Kestrel
