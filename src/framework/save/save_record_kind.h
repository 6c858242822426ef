#pragma once
// The identity of a save record type, kept beside each live object: a container only ever
// hands its object out as the type it was built as, and takes its text with that type's own
// field list.

#include <string>
#include <typeinfo>

#include "framework/save/save_object.h"

namespace Kestrel {

struct SaveRecordKind {
    const std::type_info& type;
    std::string (*toJson)(ISaveObject& object);
};

template <SaveRecord T>
const SaveRecordKind& SaveRecordKindOf() {
    static const SaveRecordKind kind{
        typeid(T),
        [](ISaveObject& object) { return gridlock::JsonRecord::write(static_cast<T&>(object)); }};
    return kind;
}

// "Kestrel.SimpleIntSave": the record's full name, written with dots as stored type names are.
std::string SaveRecordTypeName(const std::type_info& type);

}  // namespace Kestrel
