// The save file read the way the game reads it at start, up to the live save objects: the
// input is the data folder's "save", the save controller loads it and hands out the game's
// records ("level", the coins, and a record of another type under a name already taken), the
// level counter moves on, and the save is written. Then nothing may be lost: a file that did
// not read is kept byte for byte under another name, the new file reads, every container of
// the old array is still there in its place with its text unless its record was handed out,
// and each handed-out record reads back as it was written.
//
// A save file starts with a zero byte. An input that does not is taken as the texts of the
// containers instead (NUL-separated, stored under "level", "currency:0", "level" again and
// "other"), written into a well-formed file first: the records' own reader gets fuzzed
// without the codec's framing in the way.

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/nrbf_writer.h"
#include "framework/save/save_controller.h"
#include "framework/save/save_file_loader.h"
#include "framework/save/simple_saves.h"
#include "fuzz_support.h"
#include "game/level_save.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"
#include "platform/io/json_record.h"
#include "store/currency_save.h"

namespace {

using namespace Kestrel;
using gridlock::fuzz::broken;

// The container of the new array at `index`, read back as T.
template <class T>
void checkWritten(const GlobalSaveData& written, std::size_t index, T& live) {
    const SavedContainerData& c = written.containers.at(written.saveObjects->at(index));
    T reread;
    std::string error;
    if (!c.json || !gridlock::JsonRecord::read(*c.json, reread, &error))
        broken("a handed-out record did not read back: " + error);
    if (gridlock::JsonRecord::write(reread) != gridlock::JsonRecord::write(live))
        broken("a handed-out record read back changed");
}

// Where in the live array the record of this name sits (the first container with its key).
std::optional<std::size_t> slotOf(const GlobalSaveData& data, std::string_view name) {
    if (!data.saveObjects) return std::nullopt;
    for (std::size_t i = 0; i < data.saveObjects->size(); ++i)
        if (data.containers[(*data.saveObjects)[i]].hash == saveNameHash(name)) return i;
    return std::nullopt;
}

std::string text(const std::optional<std::string>& json) {
    return json ? "\"" + *json + "\"" : "null";
}

// A well-formed save file holding the sections as container texts; nothing when the codec
// refuses them (texts that are not UTF-8 cannot be written).
std::optional<std::string> saveOfTexts(const std::uint8_t* data, std::size_t size) {
    const char* const keys[] = {"level", "currency:0", "level", "other"};
    GlobalSaveData save;
    save.saveObjects.emplace();
    for (std::string_view text : gridlock::fuzz::sections(data, size)) {
        const std::size_t i = save.containers.size();
        if (i == std::size(keys)) break;
        save.containers.push_back({saveNameHash(keys[i]), std::string(text), false, std::nullopt});
        save.saveObjects->push_back(i);
    }
    SaveObjectListData list;
    for (std::size_t i = 0; i < save.containers.size(); ++i)
        list.items.emplace_back(i);
    list.size = static_cast<std::int32_t>(list.items.size());
    save.saveObjectsList = std::move(list);
    const SaveEncodeResult encoded = encodeGlobalSave(save);
    if (!encoded.ok()) return std::nullopt;
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = gridlock::fuzz::freshFolder("data");
    const std::filesystem::path savePath = folder / SaveController::SAVE_FILE_NAME;
    std::optional<std::string> texts;
    if (size > 0 && data[0] != 0 && !(texts = saveOfTexts(data, size))) return 0;
    const std::string input =
        texts ? *texts : std::string(reinterpret_cast<const char*>(data), size);
    gridlock::fuzz::writeFile(savePath, input);
    if (!gridlock::DataFolder::open(folder.string())) broken("no data folder");

    const LoadedSaveFile before = PeekSaveFile(savePath);
    SaveController::Initialise(false, false, 0.f);
    LevelSave* level = SaveController::GetSaveObject<LevelSave>("level");
    Currency::Save* coins = SaveController::GetSaveObject<Currency::Save>("currency:0");
    // Another type under the same key: refused while the level record holds the slot; when the
    // text did not read as a level record, it goes to the first type it does read as.
    SimpleIntSave* other = SaveController::GetSaveObject<SimpleIntSave>("level");
    if (level && other) broken("a key handed out as two record types");
    if (level) level->CurrentLevelID += level->CurrentLevelID < 1000000 ? 1 : 0;
    SaveController::ForceSave();
    SaveController::WaitForWrites();

    if (before.source == LoadedSaveFile::Source::Unreadable) {
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            kept = kept ||
                   (entry.path() != savePath && gridlock::fuzz::readFile(entry.path()) == input);
        if (!kept) broken("an unreadable save file was not kept");
    }
    const LoadedSaveFile after = PeekSaveFile(savePath);
    if (after.source != LoadedSaveFile::Source::SaveFile) broken("the written save does not read");
    const GlobalSaveData& old = before.data;
    const GlobalSaveData& now = after.data;
    const std::optional<std::size_t> levelSlot = slotOf(old, "level");
    const std::optional<std::size_t> coinSlot = slotOf(old, "currency:0");
    const std::size_t oldCount = old.saveObjects ? old.saveObjects->size() : 0;
    if (!now.saveObjects || now.saveObjects->size() < oldCount) broken("containers were lost");
    for (std::size_t i = 0; i < oldCount; ++i) {
        const SavedContainerData& was = old.containers[(*old.saveObjects)[i]];
        const SavedContainerData& is = now.containers[(*now.saveObjects)[i]];
        if (was.hash != is.hash) broken("a container moved or changed its key");
        // The array may hold one container twice: both places are the handed-out record.
        auto holds = [&](std::optional<std::size_t> slot) {
            return slot && (*old.saveObjects)[*slot] == (*old.saveObjects)[i];
        };
        const bool handedOut = (holds(levelSlot) && (level || other)) || (holds(coinSlot) && coins);
        if (!handedOut && was.json != is.json)
            broken("the text of container " + std::to_string(i) + " (key " +
                   std::to_string(was.hash) + "), not in use, changed from " + text(was.json) +
                   " to " + text(is.json));
    }
    auto slotNow = [&](std::string_view name) { return slotOf(now, name); };
    if (level) checkWritten(now, slotNow("level").value(), *level);
    if (other) checkWritten(now, slotNow("level").value(), *other);
    if (coins) checkWritten(now, slotNow("currency:0").value(), *coins);

    SaveController::WipeStatics();
    gridlock::DataFolder::close();
    return 0;
}
