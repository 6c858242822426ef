/*
 * Keeps one process-wide state, the live save with its writer, flags and handlers, which every
 * static method reaches through state(). A save enters by Load or InitClear, is changed in place
 * by its users, and leaves as a flushed snapshot queued on the writer. Writes to the main save
 * file first pass the unsafe-write check and keep a copy of source data that could not be read.
 * Calls that read or delete the file wait for the queue first, so they act on the last write.
 * WipeStatics returns the state to its starting values, except the generation counter.
 */
#include "framework/save/save_controller.h"

#include <utility>
#include <vector>

#include "framework/save/save_file_loader.h"
#include "framework/save/save_writer.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "tween/tween.h"

namespace Kestrel {

namespace fs = std::filesystem;

namespace {

struct SaveState {
    SaveWriter writer;
    std::unique_ptr<GlobalSave> globalSave;
    // Saves replaced by a clear save: objects handed out from them must stay valid.
    std::vector<std::unique_ptr<GlobalSave>> retired;
    // Set last by Load and InitClear, after Init. Until then LiveSave gives null, and once set,
    // Load returns at once.
    bool isSaveLoaded = false;
    // Cleared when Write has queued a snapshot. A write that is turned down leaves it set, so the
    // next Save tries again.
    bool isSaveRequired = false;
    std::vector<std::pair<int, SimpleCallback>> onSaveLoaded;
    int nextHandlerId = 1;
    std::string tempSaveFileName;
    // An unreadable save file is still in place (it could not be moved aside).
    bool writesUnsafe = false;
    gridlock::RoutineId autoSave;
};

// Built on the first call, so code that runs during static initialisation can use it too.
SaveState& state() {
    static SaveState s;
    return s;
}

// Moves on each time the live save is replaced; never reset, so that a value taken under one
// save can never be mistaken for another's.
std::uint64_t& liveSaveGeneration() {
    // For example, a load gives 1, a clear save 2, WipeStatics 3 and the next load 4.
    static std::uint64_t generation = 0;
    return generation;
}

float ClockNow() {
    return static_cast<float>(gridlock::Time::time());
}

// Waits before it saves, so the first save comes 30 seconds after the start. The loop has no end
// of its own: WipeStatics stops it. A round with nothing marked writes nothing, because Save
// checks the flag.
gridlock::Routine AutoSave() {
    while (true) {
        co_await gridlock::WaitSeconds(SaveController::SAVE_DELAY);
        SaveController::Save();
    }
}

// True tells the caller to give up the write. Load sets the flag and WipeStatics clears it, while
// InitClear leaves it alone, so a clear save is refused as well.
bool RefuseUnsafeWrite() {
    if (!state().writesUnsafe) return false;
    gridlock::Log::error(
        "[Save Controller]: Not saving: an unreadable save file could not be moved aside, and "
        "writing would replace it");
    return true;
}

gridlock::Result<fs::path> SavePath() {
    return Serializer::PathAtPDP(SaveController::SAVE_FILE_NAME);
}

// A write of `save` replaces the stored texts that could not be read with fresh objects: the
// file they came from is kept first. False when it could not be kept; the write must wait.
bool KeepReplacedTexts(GlobalSave& save, const fs::path& savePath) {
    // Null means there is nothing to keep, and the write may go on.
    const std::string* original = save.SourceFileToKeep();
    if (!original) return true;
    gridlock::Result<fs::path> kept = gridlock::Files::keepCopy(savePath, *original, "original");
    if (!kept) {
        gridlock::Log::error(
            "[Save Controller]: Not saving, as the save file holds data that "
            "could not be read and no copy of it could be kept: " +
            kept.error());
        return false;
    }
    gridlock::Log::warning("[Save Controller]: The save file as it was read is kept as " +
                           kept.value().string());
    // Told only after the copy exists. After a failed copy the save still counts as not kept, and
    // the next write comes through here again.
    save.SourceFileKept();
    return true;
}

}  // namespace

// The comparison with -1 is exact, so an override of 0 starts the save at 0, while -1 itself can't
// be used as a start time.
void SaveController::Initialise(bool useAutoSave, bool clearSave, float overrideTime) {
    const float time = overrideTime == -1.f ? ClockNow() : overrideTime;
    if (clearSave)
        InitClear(time);
    else
        Load(time);
    if (!useAutoSave) return;
    SaveState& s = state();
    // The save is already in place here, so without an engine only the timed saves are missing.
    // The check must come before Engine::current() is used below.
    if (!gridlock::Engine::exists()) {
        gridlock::Log::error("[Save Controller]: Auto-save needs a running engine");
        return;
    }
    // A second Initialise keeps the running loop instead of starting another beside it. An id
    // whose routine has ended does not block a new start.
    if (s.autoSave && gridlock::Engine::current().routines().isRunning(s.autoSave)) return;
    s.autoSave = Tween::StartRoutine(AutoSave());
}

void SaveController::Load(float time) {
    SaveState& s = state();
    if (s.isSaveLoaded) return;
    s.writer.WaitForWrites();
    // Stays at its defaults when there is no path: empty data, no bytes and writes allowed, which
    // starts a fresh save.
    LoadedSaveFile loaded;
    gridlock::Result<fs::path> path = SavePath();
    if (path) {
        loaded = LoadSaveFile(path.value());
    } else {
        gridlock::Log::error("[Save Controller]: Cannot read the save: " + path.error());
    }
    s.writesUnsafe = loaded.writesUnsafe;
    s.globalSave = GlobalSave::FromData(loaded.data);
    ++liveSaveGeneration();
    // The raw bytes stay with the save so that KeepReplacedTexts can store the file as it was read
    // before a write replaces it.
    s.globalSave->KeepSourceFile(std::move(loaded.bytes));
    s.globalSave->Init(time);
    gridlock::Log::info("[Save Controller]: Save is loaded!");
    // Must come before the handlers run, because GetSaveObject gives them null until it is set. It
    // also makes a Load called from a handler return at once.
    s.isSaveLoaded = true;
    // A copy: a handler may add or remove handlers.
    const auto handlers = s.onSaveLoaded;
    // A handler removed by an earlier one in this round still runs, and one added during the round
    // does not.
    for (const auto& [id, callback] : handlers) {
        if (callback) callback();
    }
}

void SaveController::InitClear(float time) {
    SaveState& s = state();
    // Only the pointer moves, so the old save keeps its address. Each clear save adds one entry
    // here, held until WipeStatics.
    if (s.globalSave) s.retired.push_back(std::move(s.globalSave));
    s.globalSave = std::make_unique<GlobalSave>();
    ++liveSaveGeneration();
    s.globalSave->Init(time);
    gridlock::Log::info("[Save Controller]: Created clear save!");
    s.isSaveLoaded = true;
}

std::uint64_t SaveController::LiveSaveGeneration() {
    return liveSaveGeneration();
}

GlobalSave* SaveController::LiveSave() {
    SaveState& s = state();
    return s.isSaveLoaded ? s.globalSave.get() : nullptr;
}

void SaveController::MarkAsSaveIsRequired() {
    state().isSaveRequired = true;
}

void SaveController::Save() {
    SaveState& s = state();
    if (!s.isSaveRequired || !s.globalSave) return;
    Write();
}

void SaveController::ForceSave() {
    if (!state().globalSave) return;
    Write();
}

// Needs a live save, which Save and ForceSave check before calling, as it is used here without a
// test.
void SaveController::Write() {
    SaveState& s = state();
    if (RefuseUnsafeWrite()) return;
    gridlock::Result<fs::path> path = SavePath();
    if (!path) {
        gridlock::Log::error("[Save Controller]: Cannot save: " + path.error());
        return;
    }
    if (!KeepReplacedTexts(*s.globalSave, path.value())) return;
    // The texts are taken here, on the main thread; the writer only encodes and writes this
    // copy, so later changes cannot reach this write.
    s.globalSave->Flush();
    s.writer.Enqueue(
        {s.globalSave->Snapshot(), path.value(), gridlock::Files::Backup::KeepPrevious});
    gridlock::Log::info("[Save Controller]: Game is saved!");
    // Cleared at hand-over, not when the file is on disk, so a change marked after the snapshot
    // gets a write of its own.
    s.isSaveRequired = false;
}

// The given save need not be the live one, yet it goes to the same file. The live save's required
// mark stays as it was, so a marked live save replaces this one at the next Save.
void SaveController::SaveCustom(GlobalSave* globalSave) {
    if (!globalSave) return;
    if (RefuseUnsafeWrite()) return;
    gridlock::Result<fs::path> path = SavePath();
    if (!path) {
        gridlock::Log::error("[Save Controller]: Cannot save: " + path.error());
        return;
    }
    if (!KeepReplacedTexts(*globalSave, path.value())) return;
    globalSave->Flush();
    // Through the writer, so that it lands after every write handed over before it.
    SaveState& s = state();
    s.writer.Enqueue({globalSave->Snapshot(), path.value(), gridlock::Files::Backup::KeepPrevious});
    s.writer.WaitForWrites();
}

// Skips the unsafe-write check and the kept copy, does not wait for the writer, and leaves the
// required mark set, so a preset does not stand in for a normal save.
void SaveController::PresetsSave(const std::string& fullFileName) {
    SaveState& s = state();
    if (!s.globalSave) return;
    gridlock::Result<fs::path> path = Serializer::PathAtPDP(fullFileName);
    if (!path) {
        gridlock::Log::error("[Save Controller]: Cannot save the preset: " + path.error());
        return;
    }
    s.globalSave->Flush();
    s.tempSaveFileName = fullFileName;
    s.writer.Enqueue({s.globalSave->Snapshot(), path.value(), gridlock::Files::Backup::None});
}

void SaveController::DeleteSaveFile() {
    // A pending write would bring the file back.
    state().writer.WaitForWrites();
    // Must match the name SaveBackupPath builds. It is a named string because the view in the loop
    // points into it.
    const std::string backupName = std::string(SAVE_FILE_NAME) + ".bak";
    for (std::string_view name : {SAVE_FILE_NAME, std::string_view(backupName)}) {
        gridlock::Result<void> deleted = Serializer::DeleteFileAtPDP(name);
        if (!deleted) gridlock::Log::error("[Save Controller]: " + deleted.error());
    }
}

// Keeps the source bytes as Load does, so a save taken from here and passed to SaveCustom still
// gets its original file kept.
std::unique_ptr<GlobalSave> SaveController::GetGlobalSave() {
    state().writer.WaitForWrites();
    LoadedSaveFile loaded;
    gridlock::Result<fs::path> path = SavePath();
    if (path) {
        loaded = PeekSaveFile(path.value());
    } else {
        gridlock::Log::error("[Save Controller]: Cannot read the save: " + path.error());
    }
    std::unique_ptr<GlobalSave> save = GlobalSave::FromData(loaded.data);
    save->KeepSourceFile(std::move(loaded.bytes));
    save->Init(ClockNow());
    return save;
}

void SaveController::UpdateTime(float time) {
    if (GlobalSave* save = state().globalSave.get()) save->SetTime(time);
}

void SaveController::Info() {
    if (GlobalSave* save = state().globalSave.get()) save->Info();
}

bool SaveController::IsSaveLoaded() {
    return state().isSaveLoaded;
}

// Without a save the getters here return zero or a default value and the setters do nothing. A
// level id of 0 therefore does not tell whether a save exists; IsSaveLoaded does.
std::int32_t SaveController::LevelId() {
    GlobalSave* save = state().globalSave.get();
    return save ? save->LevelId() : 0;
}

void SaveController::SetLevelId(std::int32_t value) {
    if (GlobalSave* save = state().globalSave.get()) save->SetLevelId(value);
}

float SaveController::GameTime() {
    GlobalSave* save = state().globalSave.get();
    return save ? save->GameTime() : 0.f;
}

SaveDateTime SaveController::LastExitTime() {
    GlobalSave* save = state().globalSave.get();
    return save ? save->LastExitTime() : SaveDateTime{};
}

// Ids count up from 1 and are not reused after a removal. A handler added once Load has finished
// is not called for that load.
int SaveController::AddOnSaveLoaded(SimpleCallback callback) {
    SaveState& s = state();
    const int id = s.nextHandlerId++;
    s.onSaveLoaded.emplace_back(id, std::move(callback));
    return id;
}

void SaveController::RemoveOnSaveLoaded(int id) {
    std::erase_if(state().onSaveLoaded, [id](const auto& handler) { return handler.first == id; });
}

void SaveController::WaitForWrites() {
    state().writer.WaitForWrites();
}

void SaveController::WipeStatics() {
    SaveState& s = state();
    // Stopped first, so pending writes finish before the state they came from is torn down.
    s.writer.Stop();
    if (s.autoSave && gridlock::Engine::exists()) Tween::StopRoutine(s.autoSave);
    s.autoSave = {};
    s.globalSave.reset();
    ++liveSaveGeneration();
    s.retired.clear();
    s.isSaveLoaded = false;
    s.isSaveRequired = false;
    s.onSaveLoaded.clear();
    // Numbering starts over, so an id held from before the wipe can match a new handler.
    s.nextHandlerId = 1;
    s.tempSaveFileName.clear();
    s.writesUnsafe = false;
    Serializer::WipeStatics();
}

void SaveController::HoldWritesForTests(bool held) {
    state().writer.HoldForTests(held);
}

std::uint64_t SaveController::CompletedWritesForTests() {
    return state().writer.CompletedWrites();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { SaveController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
