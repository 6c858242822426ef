// The headless backend: every object keeps its state (the plan is still made, so culling
// and batching behave as with a GPU), and nothing is drawn.

#include "platform/render/render_backend.h"

namespace gridlock {

namespace {

class NullBackend final : public RenderBackend {
  public:
    bool execute(const FramePlan&) override { return true; }
    const std::string& error() const override { return error_; }
    std::vector<std::uint8_t> readScreen(int, int) override { return {}; }
    std::vector<std::uint8_t> readTexture(RenderTexture&) override { return {}; }
    std::string description() const override { return "null (headless)"; }

  private:
    std::string error_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace gridlock
