/*
 * Refreshes a slot's stored text from its live object, and words the errors for a text or type
 * that does not fit the request.
 */
#include "framework/save/saved_data_container.h"

namespace Kestrel {

void SavedDataContainer::Flush() {
    if (!saveObject) return;
    saveObject->Flush();
    // toJson casts to the type recorded in kind_, so kind_ must change together with saveObject,
    // as Adopt does.
    if (restored_) json = kind_->toJson(*saveObject);
}

std::string SavedDataContainer::Describe(std::string_view name) const {
    const std::string key = std::to_string(hash);
    return name.empty() ? key : "\"" + std::string(name) + "\" (" + key + ")";
}

void SavedDataContainer::ReportUnreadable(std::string_view name, const std::type_info& type,
                                          const std::string& reason) const {
    gridlock::Log::error("[Save Controller]: Save object " + Describe(name) +
                         " cannot be read as " + SaveRecordTypeName(type) + ": " + reason +
                         "; it starts again from its initial values");
}

void SavedDataContainer::ReportTypeClash(std::string_view name,
                                         const std::type_info& requested) const {
    // Needs a live object, because kind_ is null in a slot that only holds text read from a file.
    gridlock::Log::error("[Save Controller]: Save object " + Describe(name) + " is a " +
                         SaveRecordTypeName(kind_->type) + ", not a " +
                         SaveRecordTypeName(requested));
}

}  // namespace Kestrel
