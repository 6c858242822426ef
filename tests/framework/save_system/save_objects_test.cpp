// Handing out save objects: one live object per key for the whole run, built from the stored
// text, never handed out as another record type.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/save/save_system.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;

// Two unique names that share one key.
constexpr const char* kCollidingA = "item:1401639";
constexpr const char* kCollidingB = "item:4100001";

using SaveObjectsTest = SaveSystemTest;

// Asking before the save is loaded is a mistake of the caller: it stops the test build; a
// release build logs it and hands out nothing.
TEST_F(SaveObjectsTest, NothingIsHandedOutBeforeLoading) {
#if GRIDLOCK_ASSERTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SaveController::GetSaveObject<SimpleIntSave>("level"),
                 "a save object asked for before the save controller is initialised");
#else
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("level"), nullptr);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>(1594891052), nullptr);
    EXPECT_EQ(log.count("Save controller has not been initialized"), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Save controller has not been initialized"));
#endif
}

TEST_F(SaveObjectsTest, TheSameNameGivesTheSameObject) {
    SaveController::Load(0.f);
    LevelRecord* first = SaveController::GetSaveObject<LevelRecord>("level");
    ASSERT_NE(first, nullptr);
    first->CurrentLevelID = 4;
    LevelRecord* again = SaveController::GetSaveObject<LevelRecord>("level");
    EXPECT_EQ(again, first);
    EXPECT_EQ(SaveController::GetSaveObject<LevelRecord>(saveNameHash("level")), first);
}

TEST_F(SaveObjectsTest, NamesSharingAKeyShareTheObject) {
    ASSERT_EQ(saveNameHash(kCollidingA), saveNameHash(kCollidingB));
    SaveController::Load(0.f);
    AmountRecord* a = SaveController::GetSaveObject<AmountRecord>(kCollidingA);
    AmountRecord* b = SaveController::GetSaveObject<AmountRecord>(kCollidingB);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
}

// A key taken by one record type is never handed out as another: the request fails, the
// first object stays as it is and its text is still what gets written.
TEST_F(SaveObjectsTest, AnotherRecordTypeUnderATakenKeyGetsNothing) {
    SaveController::Load(0.f);
    AmountRecord* amount = SaveController::GetSaveObject<AmountRecord>(kCollidingA);
    ASSERT_NE(amount, nullptr);
    amount->amount = 12;

    EXPECT_EQ(SaveController::GetSaveObject<LevelRecord>(kCollidingB), nullptr);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>(kCollidingA), nullptr);
    const std::string key = " (" + std::to_string(saveNameHash(kCollidingA)) +
                            ") is a Kestrel.savetest.AmountRecord, not a ";
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string("[Save Controller]: Save object \"") +
                                                  kCollidingB + "\"" + key +
                                                  "Kestrel.savetest.LevelRecord"));
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string("[Save Controller]: Save object \"") +
                                                  kCollidingA + "\"" + key +
                                                  "Kestrel.SimpleIntSave"));
    EXPECT_EQ(SaveController::GetSaveObject<AmountRecord>(kCollidingB), amount);

    SaveController::ForceSave();
    EXPECT_EQ(storedJson(savedData(), saveNameHash(kCollidingA)), R"({"amount":12})");
}

// A stored text is read with the record type of the first request in the run; when it does
// not fit, the object starts from its initial values, and its text is what gets written from
// then on (the file as it was is kept aside, see save_recovery_test).
TEST_F(SaveObjectsTest, AStoredTextOfAnotherShapeStartsFresh) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleStringSave>("name")->SetValue("abc");
    SaveController::ForceSave();
    NextRun();

    SaveController::Load(0.f);
    SimpleIntSave* number = SaveController::GetSaveObject<SimpleIntSave>("name");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Value(), 0);
    EXPECT_TRUE(log.contains(
        LogLevel::Error,
        "[Save Controller]: Save object \"name\" (" + std::to_string(saveNameHash("name")) +
            ") cannot be read as Kestrel.SimpleIntSave: field \"value\": expected an integer, "
            "found a string; it starts again from its initial values"));
    number->SetValue(6);
    SaveController::ForceSave();
    EXPECT_EQ(storedJson(savedData(), saveNameHash("name")), R"({"value":6})");
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("name"), number);
}

struct SimpleCase {
    const char* what;
    std::function<void()> set;
    std::function<void()> expectRead;
    const char* json;
};

// Each one-value record stores one field, "value", and reads it back in the next run.
TEST_F(SaveObjectsTest, SimpleRecordsStoreOneValue) {
    const SimpleCase cases[] = {
        {"bool", [] { SaveController::GetSaveObject<SimpleBoolSave>("b")->SetValue(true); },
         [] { EXPECT_TRUE(SaveController::GetSaveObject<SimpleBoolSave>("b")->Value()); },
         R"({"value":true})"},
        {"int", [] { SaveController::GetSaveObject<SimpleIntSave>("b")->SetValue(5); },
         [] { EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("b")->Value(), 5); },
         R"({"value":5})"},
        {"float", [] { SaveController::GetSaveObject<SimpleFloatSave>("b")->SetValue(0.5f); },
         [] { EXPECT_EQ(SaveController::GetSaveObject<SimpleFloatSave>("b")->Value(), 0.5f); },
         R"({"value":0.5})"},
        {"float round trip",
         [] { SaveController::GetSaveObject<SimpleFloatSave>("b")->SetValue(0.1f); },
         [] { EXPECT_EQ(SaveController::GetSaveObject<SimpleFloatSave>("b")->Value(), 0.1f); },
         R"({"value":0.1})"},
        {"string", [] { SaveController::GetSaveObject<SimpleStringSave>("b")->SetValue("a\"bc"); },
         [] { EXPECT_EQ(SaveController::GetSaveObject<SimpleStringSave>("b")->Value(), "a\"bc"); },
         R"({"value":"a\"bc"})"},
    };
    for (const SimpleCase& c : cases) {
        SCOPED_TRACE(c.what);
        SaveController::WipeStatics();
        SaveController::InitClear(0.f);
        c.set();
        SaveController::ForceSave();
        EXPECT_EQ(storedJson(savedData(), saveNameHash("b")), c.json);
        NextRun();
        SaveController::Load(0.f);
        c.expectRead();
    }
}

TEST_F(SaveObjectsTest, FlushRunsBeforeTheTextIsTaken) {
    SaveController::Load(0.f);
    LiveCounter* counter = SaveController::GetSaveObject<LiveCounter>("counter");
    counter->live = 9;
    SaveController::ForceSave();
    EXPECT_EQ(storedJson(savedData(), saveNameHash("counter")), R"({"stored":9})");
}

TEST_F(SaveObjectsTest, InfoListsEveryContainer) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("level");
    SaveController::ForceSave();
    NextRun();
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleBoolSave>("sound");
    log.clear();
    SaveController::Info();
    // The stored "level" is not requested in this run: it has no live object.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0].message, "Hash: 1594891052");
    EXPECT_EQ(log.lines()[1].message, "Save Object: ");
    EXPECT_EQ(log.lines()[2].message, "Hash: " + std::to_string(saveNameHash("sound")));
    EXPECT_EQ(log.lines()[3].message, "Save Object: Kestrel.SimpleBoolSave");
}

}  // namespace
}  // namespace Kestrel::savetest
