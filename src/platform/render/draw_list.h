#pragma once
// Streams of coloured, textured triangles that are not meshes: particles and canvases.
// A DrawSource (the interface toolkit's canvases) fills draw lists for the renderer every
// frame; world lists are drawn in the 3D view after opaque meshes (depth-tested, not
// depth-written), screen lists last, in pixels with the origin at the lower-left corner.

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/render/shader.h"

namespace gridlock {

class Camera;
class Texture;

struct StreamVertex {
    glm::vec3 position{0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

// Images and texts share one shader (glyph vertices carry their atlas uv shifted by
// kTextUvOffset), so an interface of pictures and labels batches by picture alone.
enum class StreamShader { Image, Text, Particle };
inline constexpr float kTextUvOffset = 16.f;

struct StreamBatch {
    std::shared_ptr<Texture> texture;           // null: white
    std::shared_ptr<Texture> font;              // the glyph atlas of the batch's texts, if any
    StreamShader shader = StreamShader::Image;  // Image (with texts) or Particle
    BlendMode blend = BlendMode::Alpha;
    bool clipped = false;
    Rect clip;      // screen pixels, when clipped (screen lists only)
    int first = 0;  // vertex range
    int count = 0;
};

class DrawList {
  public:
    void clear() {
        vertices_.clear();
        batches_.clear();
    }
    // corners: lower-left, lower-right, upper-right, upper-left.
    void addQuad(const glm::vec3 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax, Color color,
                 const std::shared_ptr<Texture>& texture, StreamShader shader = StreamShader::Image,
                 const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    void addTriangle(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c,
                     const std::shared_ptr<Texture>& texture,
                     StreamShader shader = StreamShader::Image, const Rect* clip = nullptr,
                     BlendMode blend = BlendMode::Alpha);

    const std::vector<StreamVertex>& vertices() const { return vertices_; }
    const std::vector<StreamBatch>& batches() const { return batches_; }
    bool empty() const { return vertices_.empty(); }

  private:
    StreamBatch& batchFor(const std::shared_ptr<Texture>& texture, StreamShader shader,
                          const Rect* clip, BlendMode blend);
    std::shared_ptr<Texture> font_;  // scratch for text quads
    std::vector<StreamVertex> vertices_;
    std::vector<StreamBatch> batches_;
};

// Registered while it lives; the renderer asks every source each frame.
class DrawSource {
  public:
    DrawSource();
    virtual ~DrawSource();
    DrawSource(const DrawSource&) = delete;
    DrawSource& operator=(const DrawSource&) = delete;

    virtual void drawWorld(const Camera& camera, DrawList& out) = 0;
    virtual void drawScreen(DrawList& out) = 0;

    static const std::vector<DrawSource*>& all();
};

}  // namespace gridlock
