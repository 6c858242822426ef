/*
 * Collects coloured triangles as one flat vertex array plus a list of batches, each a range of
 * that array drawn with one state. Both add methods first ask batchFor for a batch, then append
 * their vertices and raise its count, so the last batch ends where the array ends. Only the last
 * batch can grow, which keeps the drawing order equal to the order of adding. Apart from that,
 * draw sources enter themselves in a process-wide list for as long as they live.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

namespace gridlock {

namespace {
// Built on first use, so a DrawSource with static lifetime can register whatever the order of
// static initialization.
std::vector<DrawSource*>& sources() {
    static std::vector<DrawSource*> s;
    return s;
}
}  // namespace

StreamBatch& DrawList::batchFor(const std::shared_ptr<Texture>& texture, StreamShader shader,
                                const Rect* clip, BlendMode blend) {
    bool clipped = clip != nullptr;
    bool text = shader == StreamShader::Text;
    StreamShader kind = text ? StreamShader::Image : shader;
    if (!batches_.empty()) {
        StreamBatch& last = batches_.back();
        bool sameState = last.shader == kind && last.blend == blend && last.clipped == clipped &&
                         (!clipped || last.clip == *clip);
        // A text needs the batch's atlas slot (free or the same); a picture its picture slot.
        bool fits = text ? (!last.font || last.font == texture)
                         : (!last.texture || last.texture == texture);
        // Picture A, a label with font F and picture A again share one batch; a picture B after
        // them starts a new one.
        if (sameState && fits) {
            if (text)
                last.font = texture;
            else
                last.texture = texture;
            return last;
        }
    }
    StreamBatch b;
    (text ? b.font : b.texture) = texture;
    b.shader = kind;
    b.blend = blend;
    b.clipped = clipped;
    if (clip) b.clip = *clip;
    b.first = static_cast<int>(vertices_.size());
    batches_.push_back(std::move(b));
    return batches_.back();
}

void DrawList::addQuad(const glm::vec3 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax, Color color,
                       const std::shared_ptr<Texture>& texture, StreamShader shader,
                       const Rect* clip, BlendMode blend) {
    StreamBatch& b = batchFor(texture, shader, clip, blend);
    glm::vec4 c = color.vec4();
    // Shifts u only: a glyph's 0.25 becomes 16.25, while v stays as given.
    glm::vec2 shift(shader == StreamShader::Text ? kTextUvOffset : 0.f, 0.f);
    uvMin += shift;
    uvMax += shift;
    const glm::vec2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[i], uv[i], c});
    b.count += 6;
}

void DrawList::addTriangle(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c,
                           const std::shared_ptr<Texture>& texture, StreamShader shader,
                           const Rect* clip, BlendMode blend) {
    StreamBatch& batch = batchFor(texture, shader, clip, blend);
    glm::vec2 shift(shader == StreamShader::Text ? kTextUvOffset : 0.f, 0.f);
    for (StreamVertex v : {a, b, c}) {
        v.uv += shift;
        vertices_.push_back(v);
    }
    batch.count += 3;
}

DrawSource::DrawSource() {
    sources().push_back(this);
}

DrawSource::~DrawSource() {
    std::erase(sources(), this);
}

const std::vector<DrawSource*>& DrawSource::all() {
    return sources();
}

}  // namespace gridlock
