#pragma once
// Draws the scene once a frame: every enabled camera in depth order (into its target
// texture, or the screen), with a shadow map from the main directional light, then the
// screen-space draw lists on top. Install it on the engine to run after the late-frame
// hooks. The null renderer does all the bookkeeping and draws nothing (headless runs).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/io/result.h"
#include "platform/render/texture.h"

namespace gridlock {

class Engine;
class RenderBackend;
struct FramePlan;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // mesh batches, stream batches and shadow batches
    int meshInstances = 0;
    int shadowDrawCalls = 0;
    int streamVertices = 0;
};

class Renderer {
  public:
    static std::unique_ptr<Renderer> createNull();
    // Draws with OpenGL on the context current on this thread (Window makes one). Fails
    // with the reason when there is no usable context or a built-in shader does not compile.
    static Result<std::unique_ptr<Renderer>> createGl();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The engine calls render() once a frame after the late-frame hooks.
    void install(Engine& engine);
    void render();

    const RenderStats& stats() const { return stats_; }
    // A renderer that failed (a shader that does not compile) draws nothing more; the
    // program should report error() and stop.
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    std::string description() const;
    // Blocks until the GPU has finished the frames drawn so far.
    void finish();

    // Pixels of the last frame in the whole window (the bars beside the screen included), RGBA,
    // bottom row first (empty with the null backend). Screenshots save the same.
    std::vector<std::uint8_t> readScreen();
    // The pixel at a screen point.
    Color screenPixel(int x, int y);
    std::vector<std::uint8_t> readTexture(RenderTexture& texture);
    Result<void> saveScreenshot(const std::string& path);

    static Renderer* current();

  private:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    void plan();

    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<FramePlan> plan_;
    RenderStats stats_;
    bool failed_ = false;
    std::string error_;
    std::vector<std::uint8_t> lastScreen_;
    bool lastScreenValid_ = false;
};

}  // namespace gridlock
