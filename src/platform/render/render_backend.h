#pragma once
// A drawing backend: executes frame plans. One adapter file per backend
// (gl_backend.cpp, null_backend.cpp). Internal to the render module.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/result.h"
#include "platform/render/frame_plan.h"

namespace gridlock {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws the plan. False (with error() set) when the backend cannot go on, for example
    // a shader that does not compile.
    virtual bool execute(const FramePlan& plan) = 0;
    virtual const std::string& error() const = 0;
    // RGBA, bottom row first. Empty when the backend holds no pixels.
    virtual std::vector<std::uint8_t> readScreen(int width, int height) = 0;
    virtual std::vector<std::uint8_t> readTexture(RenderTexture& texture) = 0;
    virtual std::string description() const = 0;
    // Waits until the GPU has done everything asked of it (benchmarks).
    virtual void finish() {}
};

std::unique_ptr<RenderBackend> makeNullBackend();
// Needs a current GL context; fails with the reason.
Result<std::unique_ptr<RenderBackend>> makeGlBackend();

}  // namespace gridlock
