#pragma once
// A save file as the game writes one, holding the given texts under the keys of the given
// unique names (shared by the array and the list), for tests that start from stored data.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/save/nrbf_writer.h"
#include "framework/save/save_hash.h"

namespace Kestrel::testing {

inline std::string saveFileWith(const std::vector<std::pair<std::string, std::string>>& texts) {
    GlobalSaveData data;
    data.saveObjects.emplace();
    SaveObjectListData list;
    for (const auto& [name, text] : texts) {
        data.saveObjects->push_back(data.containers.size());
        list.items.emplace_back(data.containers.size());
        data.containers.push_back({saveNameHash(name), text, true, std::nullopt});
    }
    list.size = static_cast<std::int32_t>(texts.size());
    list.version = list.size;
    data.saveObjectsList = list;
    SaveEncodeResult encoded = encodeGlobalSave(data);
    EXPECT_TRUE(encoded.ok()) << encoded.error;
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

}  // namespace Kestrel::testing
