// What a write puts on disk, read back with the codec: the file the format's peer and the
// save inspector read.

#include <gtest/gtest.h>

#include <string>

#include "framework/save/nrbf_writer.h"
#include "framework/save/save_system.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using SaveFileLayoutTest = SaveSystemTest;

TEST_F(SaveFileLayoutTest, TheNameLevelIsStoredUnderItsFixedKey) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID = 12;
    SaveController::ForceSave();
    const GlobalSaveData data = savedData();
    ASSERT_EQ(data.containers.size(), 1u);
    EXPECT_EQ(data.containers[0].hash, 1594891052);
}

TEST_F(SaveFileLayoutTest, AWriteHoldsEveryContainerOnceSharedByTheArrayAndTheList) {
    SaveController::Initialise(false, false, 1.5f);
    LevelRecord* level = SaveController::GetSaveObject<LevelRecord>("level");
    level->CurrentLevelID = 3;
    level->ActualLevelID = 2;
    SaveController::GetSaveObject<AmountRecord>("currency:0")->amount = 120;
    SaveController::UpdateTime(4.f);
    SaveController::ForceSave();
    SaveController::WaitForWrites();

    const std::string bytes = readBytes(savePath());
    SaveDecodeResult decoded = decodeBytes(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.libraryName, kGameLibraryName);
    const GlobalSaveData& data = *decoded.data;

    EXPECT_EQ(data.buildId, std::nullopt);
    EXPECT_EQ(data.levelId, 0);
    ASSERT_EQ(data.containers.size(), 2u);
    EXPECT_EQ(data.containers[0],
              (SavedContainerData{1594891052, R"({"CurrentLevelID":3,"ActualLevelID":2})", true,
                                  std::nullopt}));
    EXPECT_EQ(data.containers[1],
              (SavedContainerData{-1172237503, R"({"amount":120})", true, std::nullopt}));
    EXPECT_EQ(data.saveObjects, (std::vector<std::size_t>{0, 1}));
    ASSERT_TRUE(data.saveObjectsList.has_value());
    // The list refers to the same two container records, with the spare slots a growing list
    // keeps (first growth to 4) and one change per added object.
    EXPECT_EQ(data.saveObjectsList->size, 2);
    EXPECT_EQ(data.saveObjectsList->version, 2);
    EXPECT_EQ(data.saveObjectsList->items,
              (std::vector<std::optional<std::size_t>>{0, 1, std::nullopt, std::nullopt}));
    EXPECT_FALSE(data.saveObjectsList->itemsAreSaveObjects);
    EXPECT_EQ(data.gameTime, 2.5f);
    EXPECT_EQ(data.lastFlushTime, 4.f);
    EXPECT_EQ(data.time, 4.f);
    EXPECT_EQ(data.lastExitTime.kind(), SaveTimeKind::Local);

    // The file is in the codec's own layout: encoding what was read gives the same bytes.
    SaveEncodeResult again = encodeGlobalSave(data);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_TRUE(std::string(again.bytes.begin(), again.bytes.end()) == bytes);
}

TEST_F(SaveFileLayoutTest, ALoadedListGrowsFromTheStoredArray) {
    SaveController::Load(0.f);
    for (const char* name : {"a", "b", "c"})
        SaveController::GetSaveObject<SimpleIntSave>(name);
    SaveController::ForceSave();
    NextRun();
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("d");
    SaveController::ForceSave();
    const GlobalSaveData data = savedData();
    ASSERT_TRUE(data.saveObjectsList.has_value());
    EXPECT_EQ(data.saveObjectsList->size, 4);
    EXPECT_EQ(data.saveObjectsList->items.size(), 6u);  // made with 3 slots, doubled once
    EXPECT_EQ(data.saveObjectsList->version, 1);
    EXPECT_EQ(data.saveObjects, (std::vector<std::size_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace Kestrel::savetest
