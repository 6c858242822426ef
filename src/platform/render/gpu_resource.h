#pragma once
// The CPU side of something the GPU also holds (a mesh, a texture). The object keeps its
// data; a drawing backend uploads it on first use and again whenever revision() moves on,
// and frees its copy when the object dies. The null backend never uploads anything.

#include <array>
#include <cstdint>

namespace gridlock {

class GpuResource {
  public:
    GpuResource() = default;
    virtual ~GpuResource();
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    // Grows on every change of the data; the backend re-uploads when it differs from what it
    // uploaded.
    std::uint64_t revision() const { return revision_; }
    void markChanged() { ++revision_; }

    // Backend bookkeeping. `generation` names the backend instance that made the objects, so
    // that objects outliving one GL context are never freed in, or reused by, another.
    struct Slot {
        std::array<std::uint32_t, 4> ids{};
        std::uint64_t uploadedRevision = 0;
        std::uint64_t generation = 0;  // 0: nothing uploaded
    };
    Slot& gpuSlot() { return slot_; }

    using ReleaseFunction = void (*)(Slot&);
    // The live backend installs its release function (and its generation) and clears it when
    // it goes away.
    static void setBackend(ReleaseFunction release, std::uint64_t generation);
    static std::uint64_t backendGeneration();

  private:
    std::uint64_t revision_ = 1;
    Slot slot_;
};

}  // namespace gridlock
