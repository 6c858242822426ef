#pragma once
// Shapes as signed distance functions in pixel units: negative inside, positive outside,
// zero on the edge. Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5), y grows
// downwards as in the written picture. Distances need only be exact near the edge, which
// is where the anti-aliasing and the soft shadows read them.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace Kestrel::pictures {

using Vec2 = glm::vec2;
using Shape = std::function<float(Vec2)>;

Shape circle(Vec2 centre, float radius);
// An axis-aligned ellipse; its distance is scaled from a circle's, good enough for edges.
Shape ellipse(Vec2 centre, Vec2 radii);
// A rectangle with rounded corners; radius is clamped to half the shorter side.
Shape roundedBox(Vec2 centre, Vec2 halfSize, float radius);
// A thick line with round ends.
Shape capsule(Vec2 a, Vec2 b, float radius);
// A closed polygon in any winding order.
Shape polygon(std::vector<Vec2> corners);
// A star with `points` tips, one pointing straight up.
Shape star(Vec2 centre, float outerRadius, float innerRadius, int points = 5);
// A band of the given thickness along a circle, from startDegrees clockwise (on screen) to
// endDegrees, with round ends. 0 degrees points right, 90 down.
Shape arc(Vec2 centre, float radius, float thickness, float startDegrees, float endDegrees);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
Shape subtract(Shape from, Shape cut);
Shape intersect(Shape a, Shape b);
// Grows the shape by `amount` pixels on every side (shrinks it when negative); corners round.
Shape grow(Shape s, float amount);
Shape moved(Shape s, Vec2 offset);

}  // namespace Kestrel::pictures
