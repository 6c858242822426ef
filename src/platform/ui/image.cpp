/*
 * Turns a node's rectangle into textured triangles. Straight fills reduce to one quad whose
 * corners and uv range are cut by the same fractions, while the radial fill builds its own
 * triangle fan and returns early. Both map points through the output's transform and share its
 * clip and alpha.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/ui/rect_node.h"

namespace gridlock {

void Image::setFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.f, 1.f);
}

void Image::draw(GraphicOutput& out) {
    Rect r = node().rect();
    Color c = drawnColor(out.alpha);
    if (c.a <= 0.f) return;
    // With no texture, the white one lets the drawn colour show as it is.
    const std::shared_ptr<Texture>& tex = texture_ ? texture_ : Texture::white();
    auto world = [&](glm::vec2 p) { return glm::vec3(out.toWorld * glm::vec4(p, 0.f, 1.f)); };
    auto uvAt = [&](glm::vec2 f) {
        return glm::vec2(uvRect_.x + f.x * uvRect_.width, uvRect_.y + f.y * uvRect_.height);
    };

    // f0..f1: the shown fraction of the rectangle.
    glm::vec2 f0(0.f), f1(1.f);
    if (fillMethod_ == FillMethod::Horizontal) {
        // An amount of 0.3 from the end gives f0.x = 0.7, so the last 30% shows. The uvs use the
        // same fractions, which crops the picture instead of squeezing it.
        if (fillFromEnd_)
            f0.x = 1.f - fillAmount_;
        else
            f1.x = fillAmount_;
    } else if (fillMethod_ == FillMethod::Vertical) {
        if (fillFromEnd_)
            f0.y = 1.f - fillAmount_;
        else
            f1.y = fillAmount_;
    } else if (fillMethod_ == FillMethod::Radial360) {
        if (fillAmount_ <= 0.f) return;
        // A fan of triangles from the centre, clockwise from the top, clipped to the box.
        const int steps = std::max(1, static_cast<int>(std::ceil(fillAmount_ * 64.f)));
        glm::vec4 cv = c.vec4();
        auto edgePoint = [](float angle) {
            glm::vec2 d(std::sin(angle), std::cos(angle));
            // Dividing by the larger component pushes the direction out to the box edge: 45
            // degrees gives (0.5, 0.5) + (1, 1) * 0.5 = (1, 1), the corner.
            float m = std::max(std::abs(d.x), std::abs(d.y));
            return glm::vec2(0.5f) + d / m * 0.5f;
        };
        glm::vec2 centre(0.5f);
        for (int i = 0; i < steps; ++i) {
            float a0 = glm::two_pi<float>() * fillAmount_ * static_cast<float>(i) /
                       static_cast<float>(steps);
            float a1 = glm::two_pi<float>() * fillAmount_ * static_cast<float>(i + 1) /
                       static_cast<float>(steps);
            glm::vec2 p0 = edgePoint(a0), p1 = edgePoint(a1);
            auto vertex = [&](glm::vec2 f) {
                return StreamVertex{world({r.x + f.x * r.width, r.y + f.y * r.height}), uvAt(f),
                                    cv};
            };
            // The angles run clockwise, so p1 goes before p0 to wind counter-clockwise like the
            // quad corners below.
            out.list.addTriangle(vertex(centre), vertex(p1), vertex(p0), tex, StreamShader::Image,
                                 out.clip);
        }
        return;
    }
    // An empty fill, such as amount 0, draws nothing.
    if (f1.x <= f0.x || f1.y <= f0.y) return;
    glm::vec2 lo(r.x + f0.x * r.width, r.y + f0.y * r.height);
    glm::vec2 hi(r.x + f1.x * r.width, r.y + f1.y * r.height);
    const glm::vec3 corners[4] = {world(lo), world({hi.x, lo.y}), world(hi), world({lo.x, hi.y})};
    out.list.addQuad(corners, uvAt(f0), uvAt(f1), c, tex, StreamShader::Image, out.clip);
}

}  // namespace gridlock
