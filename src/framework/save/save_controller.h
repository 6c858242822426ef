#pragma once
// The save system's front: owns the one live save, loads it at start and writes it when asked.
// Systems ask for their save object by unique name, change it in place, and mark the save as
// required; writes take a snapshot on the calling (main) thread and hand it to the writer
// thread, which replaces "save" atomically and keeps the previous file as "save.bak".
//
// All calls come from the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/save/global_save.h"
#include "framework/save/serializer.h"
#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "tween/tween_types.h"

namespace Kestrel {

class SaveController {
  public:
    static constexpr Serializer::SerializeType SAVE_SERIALIZE_TYPE =
        Serializer::SerializeType::Binary;
    static constexpr std::string_view SAVE_FILE_NAME = "save";
    static constexpr float SAVE_DELAY = 30.f;

    SaveController() = delete;

    // time = overrideTime, or the clock when it is -1; then a clear save or the stored one,
    // and with useAutoSave a Save() every SAVE_DELAY seconds of game time.
    static void Initialise(bool useAutoSave, bool clearSave, float overrideTime = -1.f);
    // Reads the save file once per run; later calls do nothing. Raises OnSaveLoaded.
    static void Load(float time);
    // Starts from an empty save, without reading the file or raising OnSaveLoaded. Objects
    // handed out before stay valid but are no longer saved.
    static void InitClear(float time);

    // The live object of the unique name, kept for the whole run (the same pointer on every
    // request). A stored text that does not read as T counts as missing: the object starts
    // from its initial values (logged), and the save file as it was is kept under a new name
    // before the next write replaces it. Null before loading, and when the name's key holds
    // another record type (logged).
    template <SaveRecord T>
    static T* GetSaveObject(std::string_view uniqueName) {
        return GetSaveObject<T>(saveNameHash(uniqueName), uniqueName);
    }
    template <SaveRecord T>
    static T* GetSaveObject(std::int32_t hash, std::string_view uniqueName = {}) {
        GlobalSave* save = LiveSave();
        GRIDLOCK_ASSERT(save, "a save object asked for before the save controller is initialised");
        if (!save) {
            gridlock::Log::error("Save controller has not been initialized");
            return nullptr;
        }
        return save->GetSaveObject<T>(hash, uniqueName);
    }

    static void MarkAsSaveIsRequired();
    // Writes when something was marked since the last write.
    static void Save();
    // Writes whether or not anything was marked.
    static void ForceSave();
    // Flushes the given save and writes it to "save", returning once it is on disk (after any
    // write handed over before). Null does nothing.
    static void SaveCustom(GlobalSave* globalSave);
    // Flushes the live save and writes it to the named file in the data folder (a plain file
    // name) on the writer thread.
    static void PresetsSave(const std::string& fullFileName);
    // Deletes "save" and its backup, after any pending write; missing files are no error.
    static void DeleteSaveFile();
    // The stored save as a separate object (a fresh one when there is no readable file),
    // started at the current clock; the live save and the files are untouched.
    static std::unique_ptr<GlobalSave> GetGlobalSave();
    static void UpdateTime(float time);
    static void Info();

    static bool IsSaveLoaded();
    // Moves on each time the live save is replaced (a load, a clear save, the end of a run):
    // a save object handed out under an earlier value is no longer the one that is saved.
    static std::uint64_t LiveSaveGeneration();
    static std::int32_t LevelId();
    static void SetLevelId(std::int32_t value);
    static float GameTime();
    static SaveDateTime LastExitTime();

    // OnSaveLoaded: raised after a save was read at Load (not after a clear save). Returns an
    // id for RemoveOnSaveLoaded.
    static int AddOnSaveLoaded(SimpleCallback callback);
    static void RemoveOnSaveLoaded(int id);

    // Returns once every write handed over so far is on disk; the app calls it before exit.
    static void WaitForWrites();

    // Test seams. WipeStatics finishes pending writes, ends the writer thread, stops the
    // auto-save and forgets the live save (every object handed out dies with it), the flags,
    // the handlers and the data folder found, as if the process had just started.
    static void WipeStatics();
    // While held, handed-over writes wait in the queue (see SaveWriter::HoldForTests).
    static void HoldWritesForTests(bool held);
    static std::uint64_t CompletedWritesForTests();

  private:
    static GlobalSave* LiveSave();
    static void Write();
    static void ClearSave(float time);
};

}  // namespace Kestrel
