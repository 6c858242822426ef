/*
 * Frees a GPU copy when its owner dies, but only if the slot's non-zero generation matches the one
 * last installed, so leftovers from an earlier backend are skipped.
 */
#include "platform/render/gpu_resource.h"

namespace gridlock {

namespace {
GpuResource::ReleaseFunction g_release = nullptr;
std::uint64_t g_generation = 0;
}  // namespace

GpuResource::~GpuResource() {
    if (g_release && slot_.generation != 0 && slot_.generation == g_generation) g_release(slot_);
}

void GpuResource::setBackend(ReleaseFunction release, std::uint64_t generation) {
    g_release = release;
    g_generation = generation;
}

std::uint64_t GpuResource::backendGeneration() {
    return g_generation;
}

}  // namespace gridlock
