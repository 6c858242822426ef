#include "framework/save/saved_data_container.h"

namespace Kestrel {

void SavedDataContainer::Flush() {
    if (!saveObject) return;
    saveObject->Flush();
    if (restored_) json = kind_->toJson(*saveObject);
}

void SavedDataContainer::ReportUnreadable(const std::type_info& type,
                                          const std::string& reason) const {
    gridlock::Log::error("[Save Controller]: Save object " + std::to_string(hash) +
                         " cannot be read as " + SaveRecordTypeName(type) + ": " + reason +
                         "; its stored text is kept unchanged");
}

void SavedDataContainer::ReportTypeClash(const std::type_info& requested) const {
    gridlock::Log::error("[Save Controller]: Save object " + std::to_string(hash) + " is a " +
                         SaveRecordTypeName(kind_->type) + ", not a " +
                         SaveRecordTypeName(requested));
}

}  // namespace Kestrel
