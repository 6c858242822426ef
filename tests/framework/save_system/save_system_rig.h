#pragma once
// A temporary data folder for the save system, fresh static state per test, records to save,
// and small helpers for reading what ended up on disk.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/save/nrbf_reader.h"
#include "framework/save/save_system.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"

namespace Kestrel::savetest {

namespace fs = std::filesystem;

// Shaped like the game's level counters.
struct LevelRecord final : ISaveObject {
    std::int32_t CurrentLevelID = 0;
    std::int32_t ActualLevelID = 0;
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("CurrentLevelID", CurrentLevelID);
        v("ActualLevelID", ActualLevelID);
    }
};

// Shaped like a currency's record.
struct AmountRecord final : ISaveObject {
    std::int32_t amount = 0;
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("amount", amount);
    }
};

// Keeps its state outside the stored field until Flush copies it in.
struct LiveCounter final : ISaveObject {
    int live = 0;
    int stored = 0;
    void Flush() override { stored = live; }
    template <class V>
    void fields(V& v) {
        v("stored", stored);
    }
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline SaveDecodeResult decodeBytes(const std::string& bytes) {
    return decodeGlobalSave(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The text stored for a key in the file's container array (what loading reads).
inline std::optional<std::string> storedJson(const GlobalSaveData& data, std::int32_t hash) {
    if (!data.saveObjects) return std::nullopt;
    for (std::size_t index : *data.saveObjects) {
        const SavedContainerData& container = data.containers.at(index);
        if (container.hash == hash) return container.json;
    }
    return std::nullopt;
}

class SaveSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gridlock-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(gridlock::DataFolder::open(dir_.string()).ok());
        SaveController::WipeStatics();
    }
    void TearDown() override {
        SaveController::WipeStatics();
        gridlock::DataFolder::close();
        fs::remove_all(dir_);
    }

    // Ends the run as a process exit does (pending writes finish) and starts a new one on the
    // same folder.
    void NextRun() {
        SaveController::WaitForWrites();
        SaveController::WipeStatics();
        log.clear();
    }

    fs::path file(const std::string& name) const { return dir_ / name; }
    fs::path savePath() const { return file("save"); }
    fs::path backupPath() const { return file("save.bak"); }

    // The save file as the codec reads it, after every pending write.
    GlobalSaveData savedData(const fs::path& path) {
        SaveController::WaitForWrites();
        SaveDecodeResult decoded = decodeBytes(readBytes(path));
        EXPECT_TRUE(decoded.ok()) << path << ": " << decoded.error;
        return decoded.data.value_or(GlobalSaveData{});
    }
    GlobalSaveData savedData() { return savedData(savePath()); }

    // Names in the folder that start with prefix, sorted.
    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    gridlock::LogCapture log;
    fs::path dir_;
};

}  // namespace Kestrel::savetest
