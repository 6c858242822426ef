#pragma once
// A save object kept across frames by its unique name: it asks the save controller again
// whenever the live save has been replaced since it last asked (a clear save, a new run), so
// that it never holds on to an object that is no longer saved or no longer exists. Null while
// no save is loaded.

#include <cstdint>
#include <string>

#include "framework/save/save_controller.h"

namespace Kestrel {

template <SaveRecord T>
class SaveObjectHandle {
  public:
    SaveObjectHandle() = default;
    explicit SaveObjectHandle(std::string uniqueName) : uniqueName_(std::move(uniqueName)) {}

    T* get() const {
        const std::uint64_t generation = SaveController::LiveSaveGeneration();
        if (asked_ && generation == generation_) return object_;
        object_ = !uniqueName_.empty() && SaveController::IsSaveLoaded()
                      ? SaveController::GetSaveObject<T>(uniqueName_)
                      : nullptr;
        generation_ = generation;
        asked_ = true;
        return object_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    std::string uniqueName_;
    mutable T* object_ = nullptr;
    mutable std::uint64_t generation_ = 0;
    mutable bool asked_ = false;
};

}  // namespace Kestrel
