#pragma once
// The save-format peer's value lines (see SaveFormatPeer.cs): a save record as the peer prints
// it after reading a file and as it takes it before writing one.

#include <optional>
#include <string>

#include "framework/save/global_save_data.h"

namespace Kestrel::testing {

std::string formatPeerValues(const GlobalSaveData& data);

struct PeerValues {
    std::optional<GlobalSaveData> data;
    std::string error;
};

PeerValues parsePeerValues(const std::string& text);

}  // namespace Kestrel::testing
