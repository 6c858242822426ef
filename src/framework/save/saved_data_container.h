#pragma once
// One save object's slot in the save: the key of its unique name, its stored JSON text, and
// the live object once something asked for it in this run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/save/save_object.h"
#include "framework/save/save_record_kind.h"
#include "platform/core/log.h"

namespace Kestrel {

class SavedDataContainer {
  public:
    // A slot as read from a file: no live object yet.
    SavedDataContainer(std::int32_t key, std::optional<std::string> text, bool restored)
        : hash(key), json(std::move(text)), restored_(restored) {}

    // A slot for a new live object (Restored = true).
    template <SaveRecord T>
    SavedDataContainer(std::int32_t key, std::shared_ptr<T> object)
        : hash(key),
          restored_(true),
          saveObject(std::move(object)),
          kind_(&SaveRecordKindOf<T>()) {}

    SavedDataContainer(const SavedDataContainer&) = delete;
    SavedDataContainer& operator=(const SavedDataContainer&) = delete;

    std::int32_t Hash() const { return hash; }
    ISaveObject* SaveObject() const { return saveObject.get(); }
    bool Restored() const { return restored_; }
    void SetRestored(bool value) { restored_ = value; }
    // The stored text: as read from the file until the first flush of a live object.
    const std::optional<std::string>& Json() const { return json; }

    // Lets the live object copy its state into its fields, then takes its text. A slot without
    // a live object keeps the text it was read with.
    void Flush();

    // Builds the live object from the stored text. A text that does not read as a T (it does
    // not parse, or a field holds the wrong type) counts as missing: a T with its initial
    // values takes its place and its text replaces the stored one at the next flush. The error
    // names the object (by `name` when the caller knows it) and what was wrong, and
    // `replacedUnreadable` is set so that the owner keeps the file as it was.
    template <SaveRecord T>
    T* Restore(std::string_view name, bool& replacedUnreadable);

    // The live object as T, building it first when this run has none; null, with an error,
    // when the slot holds another record type.
    template <SaveRecord T>
    T* Get(std::string_view name, bool& replacedUnreadable);

  private:
    template <SaveRecord T>
    T* Adopt(std::shared_ptr<T> object);
    std::string Describe(std::string_view name) const;
    void ReportUnreadable(std::string_view name, const std::type_info& type,
                          const std::string& reason) const;
    void ReportTypeClash(std::string_view name, const std::type_info& requested) const;

    std::int32_t hash;
    std::optional<std::string> json;
    bool restored_ = false;
    std::shared_ptr<ISaveObject> saveObject;
    const SaveRecordKind* kind_ = nullptr;
    std::vector<std::shared_ptr<ISaveObject>> retired_;
};

template <SaveRecord T>
T* SavedDataContainer::Adopt(std::shared_ptr<T> object) {
    T* raw = object.get();
    // Whoever holds the object it replaces keeps a valid one (orphaned: no longer saved).
    if (saveObject) retired_.push_back(std::move(saveObject));
    saveObject = std::move(object);
    kind_ = &SaveRecordKindOf<T>();
    restored_ = true;
    return raw;
}

template <SaveRecord T>
T* SavedDataContainer::Restore(std::string_view name, bool& replacedUnreadable) {
    auto object = std::make_shared<T>();
    // A slot with no text (or an empty one) stored nothing: the record's initial values lose
    // nothing.
    if (json && !json->empty()) {
        std::string error;
        if (!gridlock::JsonRecord::read(*json, *object, &error)) {
            ReportUnreadable(name, typeid(T), error);
            replacedUnreadable = true;
        }
    }
    return Adopt(std::move(object));
}

template <SaveRecord T>
T* SavedDataContainer::Get(std::string_view name, bool& replacedUnreadable) {
    if (saveObject && kind_->type != typeid(T)) {
        ReportTypeClash(name, typeid(T));
        return nullptr;
    }
    if (!restored_ || !saveObject) return Restore<T>(name, replacedUnreadable);
    return static_cast<T*>(saveObject.get());
}

}  // namespace Kestrel
