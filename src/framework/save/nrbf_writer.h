#pragma once
// Encodes a save record as the binary object stream the game's save file holds. The layout
// follows the runtime's own writer exactly (record order, object numbering, null runs), so a
// file read and written again keeps its bytes, and the runtime's reader loads what we write.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/global_save_data.h"

namespace Kestrel {

// The code module that defines the save classes, as the reading peer expects it.
inline constexpr std::string_view kGameLibraryName =
    "Kestrel.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveEncodeResult {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success; names the field and what is wrong with it
    bool ok() const { return error.empty(); }
};

// The first reason the record cannot be written so that reading gives it back unchanged
// (index out of range, container order, list size, text links, invalid UTF-8), or "".
std::string checkGlobalSaveData(const GlobalSaveData& data);

SaveEncodeResult encodeGlobalSave(const GlobalSaveData& data,
                                  std::string_view libraryName = kGameLibraryName);

}  // namespace Kestrel
