#pragma once
// The in-memory save: every save object's container plus a few bookkeeping values. The file
// holds a snapshot of it (GlobalSaveData) taken at flush time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/global_save_data.h"
#include "framework/save/save_hash.h"
#include "framework/save/save_object.h"
#include "framework/save/saved_data_container.h"

namespace Kestrel {

class GlobalSave {
  public:
    using ContainerPtr = std::shared_ptr<SavedDataContainer>;

    // A fresh save: no containers, and no container array until the first flush.
    GlobalSave() = default;
    GlobalSave(const GlobalSave&) = delete;
    GlobalSave& operator=(const GlobalSave&) = delete;

    // The save a file holds. Only the container array is read: the list in the file is a
    // copy kept for other readers of the format, and Init rebuilds it from the array.
    static std::unique_ptr<GlobalSave> FromData(const GlobalSaveData& data);

    // What a write puts in the file, as plain values: taking it copies every text, so a write
    // of the snapshot never sees later changes.
    GlobalSaveData Snapshot() const;

    // Starts a run at clock value `time`: the live list becomes the stored array's containers,
    // none of them restored yet.
    void Init(float time);
    // Copies the list into the array and takes the text of every live object, then books the
    // play time since the last flush.
    void Flush();

    // The live object stored under the key, built from its stored text on first request, or a
    // new one with the record's initial values, also when the stored text does not read as T
    // (see SourceFileToKeep). Null, with an error, when the key holds another record type.
    // `name`, when known, names the object in errors.
    template <SaveRecord T>
    T* GetSaveObject(std::int32_t hash, std::string_view name = {});
    template <SaveRecord T>
    T* GetSaveObject(std::string_view uniqueName) {
        return GetSaveObject<T>(saveNameHash(uniqueName), uniqueName);
    }

    // The bytes of the file this save was read from, held for as long as a later request may
    // find a stored text it cannot read.
    void KeepSourceFile(std::string bytes) { sourceFile_ = std::move(bytes); }
    // Those bytes, once a stored text in them was replaced by a fresh object: the next write
    // of this save would lose the text, so the writer keeps them first and then calls
    // SourceFileKept. Null otherwise.
    const std::string* SourceFileToKeep() const {
        return sourceFileNeeded_ && sourceFile_ ? &*sourceFile_ : nullptr;
    }
    void SourceFileKept() {
        sourceFile_.reset();
        sourceFileNeeded_ = false;
    }

    // Logs every container's key and live object, in list order.
    void Info() const;

    std::int32_t LevelId() const { return levelId; }
    void SetLevelId(std::int32_t value) { levelId = value; }
    float GameTime() const { return gameTime + (time_ - lastFlushTime); }
    SaveDateTime LastExitTime() const { return lastExitTime; }
    float Time() const { return time_; }
    void SetTime(float value) { time_ = value; }

    // Read-only views for tools and tests.
    const std::vector<ContainerPtr>& SaveObjectsList() const { return saveObjectsList; }
    const std::optional<std::vector<ContainerPtr>>& SaveObjects() const { return saveObjects; }

  private:
    void Append(ContainerPtr container);

    std::optional<std::string> buildId;
    std::int32_t levelId = 0;
    std::optional<std::vector<ContainerPtr>> saveObjects;
    std::vector<ContainerPtr> saveObjectsList;
    // The list's slot array as the format's growable list keeps it: its length and change
    // count travel in the file.
    std::size_t listCapacity_ = 0;
    std::int32_t listVersion_ = 0;
    float gameTime = 0.f;
    SaveDateTime lastExitTime;
    float lastFlushTime = 0.f;
    float time_ = 0.f;
    std::optional<std::string> sourceFile_;
    bool sourceFileNeeded_ = false;
};

template <SaveRecord T>
T* GlobalSave::GetSaveObject(std::int32_t hash, std::string_view name) {
    for (const ContainerPtr& container : saveObjectsList) {
        if (container->Hash() == hash) {
            bool replaced = false;
            T* object = container->Get<T>(name, replaced);
            if (replaced) sourceFileNeeded_ = true;
            return object;
        }
    }
    auto object = std::make_shared<T>();
    T* raw = object.get();
    Append(std::make_shared<SavedDataContainer>(hash, std::move(object)));
    return raw;
}

}  // namespace Kestrel
