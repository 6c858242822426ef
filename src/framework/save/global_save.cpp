/*
 * Moves a save between its live form, with shared containers, and plain data in which containers
 * are numbered. FromData fills the array, Init copies it into the working list, Append extends
 * that list, and Flush copies it back and flushes the containers. Snapshot writes out both array
 * and list as they stand, so changes meant for the array need a Flush first. The list's capacity
 * and version are tracked by hand because they are part of the data.
 */
#include "framework/save/global_save.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unordered_map>

#include "framework/save/save_record_kind.h"
#include "platform/core/log.h"

namespace Kestrel {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
// A tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

SaveDateTime LocalNow() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    // Rounds down, not towards zero, so the remainder is never negative: -0.5 s splits into -1 s
    // and +0.5 s.
    const auto seconds = floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t unixSeconds = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    localtime_r(&unixSeconds, &local);
    // The ticks hold local wall-clock time, so the zone offset is added: at UTC+1 the count is
    // 3600 s ahead of UTC.
    const std::int64_t localSeconds = static_cast<std::int64_t>(unixSeconds) + local.tm_gmtoff;
    const std::int64_t ticks =
        kUnixEpochTicks + localSeconds * kTicksPerSecond + (sinceEpoch - seconds).count() / 100;
    return SaveDateTime::fromParts(static_cast<std::uint64_t>(ticks), SaveTimeKind::Local);
}

}  // namespace

// The list in `data` is not read; Init has to run next to build the working list from the array. A
// missing array stays missing, which is distinct from an empty one.
std::unique_ptr<GlobalSave> GlobalSave::FromData(const GlobalSaveData& data) {
    auto save = std::make_unique<GlobalSave>();
    save->buildId = data.buildId;
    save->levelId = data.levelId;
    save->gameTime = data.gameTime;
    save->lastExitTime = data.lastExitTime;
    save->lastFlushTime = data.lastFlushTime;
    save->time_ = data.time;
    if (data.saveObjects) {
        // Containers the array holds twice stay one object, as in the file.
        std::vector<ContainerPtr> built(data.containers.size());
        std::vector<ContainerPtr> array;
        array.reserve(data.saveObjects->size());
        for (std::size_t index : *data.saveObjects) {
            if (index >= data.containers.size()) continue;  // the decoder never yields this
            // Built on first use: indices 0, 1, 0 give three entries but two containers, the first
            // and last entries being the same object.
            if (!built[index]) {
                const SavedContainerData& c = data.containers[index];
                built[index] = std::make_shared<SavedDataContainer>(c.hash, c.json, c.restored);
            }
            array.push_back(built[index]);
        }
        save->saveObjects = std::move(array);
    }
    return save;
}

GlobalSaveData GlobalSave::Snapshot() const {
    GlobalSaveData data;
    data.buildId = buildId;
    data.levelId = levelId;
    data.gameTime = gameTime;
    data.lastExitTime = lastExitTime;
    data.lastFlushTime = lastFlushTime;
    data.time = time_;

    // Each container once, numbered in the order the array and then the list first name it.
    std::unordered_map<const SavedDataContainer*, std::size_t> numbers;
    numbers.reserve(saveObjectsList.size() + (saveObjects ? saveObjects->size() : 0));
    auto numberOf = [&](const ContainerPtr& container) {
        // The current container count is the number a new container will get, so it must be read
        // before the push below. Array [A, B] and list [B, C] give containers A, B, C, array [0,
        // 1] and list [1, 2].
        auto [it, added] = numbers.try_emplace(container.get(), data.containers.size());
        if (added) {
            data.containers.push_back(
                {container->Hash(), container->Json(), container->Restored(), std::nullopt});
        }
        return it->second;
    };
    if (saveObjects) {
        std::vector<std::size_t> array;
        array.reserve(saveObjects->size());
        for (const ContainerPtr& container : *saveObjects)
            array.push_back(numberOf(container));
        data.saveObjects = std::move(array);
    }
    SaveObjectListData list;
    list.items.reserve(listCapacity_);
    for (const ContainerPtr& container : saveObjectsList)
        list.items.emplace_back(numberOf(container));
    // Pads the items up to the capacity: 3 containers with capacity 4 give 4 items and size 3.
    // Taking the larger of the two keeps resize from cutting off real items.
    list.items.resize(std::max(listCapacity_, saveObjectsList.size()));
    list.size = static_cast<std::int32_t>(saveObjectsList.size());
    list.version = listVersion_;
    data.saveObjectsList = std::move(list);
    return data;
}

void GlobalSave::Init(float time) {
    saveObjectsList.clear();
    if (saveObjects) saveObjectsList = *saveObjects;
    // A list made from an array is exactly as long as the array and has seen no change.
    listCapacity_ = saveObjectsList.size();
    listVersion_ = 0;
    for (const ContainerPtr& container : saveObjectsList)
        container->SetRestored(false);
    // Play time is counted from here, so the first Flush adds only what passes after Init.
    lastFlushTime = time;
    time_ = time;
}

void GlobalSave::Flush() {
    // Copies pointers, not containers, so the flush below shows through the array too.
    saveObjects = saveObjectsList;
    for (const ContainerPtr& container : saveObjectsList)
        container->Flush();
    // With gameTime 100, last flush at 20 and time 50, the total becomes 130. Moving lastFlushTime
    // up afterwards keeps a second flush at 50 from adding those 30 again.
    gameTime += time_ - lastFlushTime;
    lastFlushTime = time_;
    lastExitTime = LocalNow();
}

void GlobalSave::Info() const {
    for (const ContainerPtr& container : saveObjectsList) {
        gridlock::Log::info("Hash: " + std::to_string(container->Hash()));
        ISaveObject* object = container->SaveObject();
        // A container without an object logs an empty type name; the test also keeps typeid from
        // dereferencing null.
        gridlock::Log::info("Save Object: " +
                            (object ? SaveRecordTypeName(typeid(*object)) : std::string()));
    }
}

// Capacity grows 0, 4, 8, 16, or from 3 to 6 after an Init with three containers. It is kept apart
// from the vector's own capacity, whose growth depends on the standard library. Duplicates are not
// checked for.
void GlobalSave::Append(ContainerPtr container) {
    if (saveObjectsList.size() == listCapacity_)
        listCapacity_ = listCapacity_ == 0 ? 4 : listCapacity_ * 2;
    saveObjectsList.push_back(std::move(container));
    ++listVersion_;
}

}  // namespace Kestrel
