#pragma once
// What every save record is: a plain struct with a fields() visitor (its stored fields, in
// declaration order, which become its JSON text) that implements ISaveObject.
//
//     struct LevelSave final : ISaveObject {
//         int CurrentLevelID = 0;
//         void Flush() override {}
//         template <class V> void fields(V& v) { v("CurrentLevelID", CurrentLevelID); }
//     };

#include <concepts>

#include "platform/io/json_record.h"

namespace Kestrel {

class ISaveObject {
  public:
    virtual ~ISaveObject() = default;
    // Called just before the record's JSON text is taken, so that it can copy live state into
    // its stored fields.
    virtual void Flush() = 0;
};

// A type the save system can build from a stored text and turn back into one.
template <class T>
concept SaveRecord = std::derived_from<T, ISaveObject> && gridlock::JsonRecordType<T> &&
    std::default_initializable<T> && std::copy_constructible<T>;

}  // namespace Kestrel
