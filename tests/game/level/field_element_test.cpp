/*
 * Pins down the geometry of field elements: the cells they cover at each angle, their authoring
 * rectangles and the world position of their centre. The cell tests fix the rotation direction
 * that the placement cases then rely on. GetGridCells refuses negative angles, while PlaceOnBoard
 * takes them as turns the other way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/level/field_element.h"
#include "game/level/placement.h"
#include "platform/core/log.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using V = glm::ivec2;

TEST(FieldElement, FootprintFollowsTheAngleTable) {
    FieldElement car("", 0, 0, {1, 3});
    // The anchor comes first and the length runs away from it, towards +y at 0, -x at 90, -y at
    // 180 and +x at 270.
    EXPECT_THAT(car.GetGridCells({2, 0}, 0), ElementsAre(V{2, 0}, V{2, 1}, V{2, 2}));
    EXPECT_THAT(car.GetGridCells({2, 0}, 90), ElementsAre(V{2, 0}, V{1, 0}, V{0, 0}));
    EXPECT_THAT(car.GetGridCells({2, 0}, 180), ElementsAre(V{2, 0}, V{2, -1}, V{2, -2}));
    EXPECT_THAT(car.GetGridCells({2, 0}, 270), ElementsAre(V{2, 0}, V{3, 0}, V{4, 0}));
    // Width outer, length inner.
    FieldElement wide("", 0, 0, {2, 2});
    EXPECT_THAT(wide.GetGridCells({0, 0}, 0), ElementsAre(V{0, 0}, V{0, 1}, V{1, 0}, V{1, 1}));
}

TEST(FieldElement, IllegalAngleIsAnErrorWithAnEmptyResult) {
    gridlock::LogCapture log;
    FieldElement car("", 0, 0, {1, 2});
    EXPECT_TRUE(car.GetGridCells({0, 0}, 45).empty());
    EXPECT_TRUE(car.GetGridCells({0, 0}, -90).empty());
    EXPECT_EQ(FieldElement::GetOffset(10.f, 45), glm::vec2(0, 0));
    EXPECT_EQ(log.count("Incorect angle in GetGridCells"), 2);
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error, "Incorect angle in GetOffset"));
}

TEST(FieldElement, AuthoringRectangles) {
    FieldElement e("", 2.f, 3.f, {2, 3});
    // With cells of 10 the full rectangle is 20 x 30. The margins 2 and 3 come off both sides,
    // leaving 16 x 24 and moving the corner from (1, 2) to (3, 5).
    EXPECT_EQ(e.GetWidth(10.f), 16.f);
    EXPECT_EQ(e.GetHeight(10.f), 24.f);
    EXPECT_EQ(e.GetFullRect(1.f, 2.f, 10.f), (gridlock::Rect{1.f, 2.f, 20.f, 30.f}));
    EXPECT_EQ(e.GetRect(1.f, 2.f, 10.f), (gridlock::Rect{3.f, 5.f, 16.f, 24.f}));
    EXPECT_EQ(FieldElement::GetOffset(10.f, 90), glm::vec2(10, 0));
    EXPECT_EQ(FieldElement::GetOffset(10.f, 180), glm::vec2(10, 10));
    EXPECT_EQ(FieldElement::GetOffset(10.f, 270), glm::vec2(0, 10));
}

TEST(Placement, CentresTheElementOnItsCells) {
    struct Case {
        glm::ivec2 size, anchor;
        int angle, rows;
        glm::vec3 centre;
    };
    // Board rows count against z. At angle 0 the car covers (3, 1) and (3, 2), whose middle is x
    // 3.5 and row 2, so z is 6 - 2 = 4. Each negative angle must match its positive twin, as -90
    // does 270.
    for (Case c :
         {Case{{1, 2}, {3, 1}, 0, 6, {3.5f, 0, 4}}, Case{{1, 2}, {3, 1}, 90, 6, {3, 0, 4.5f}},
          Case{{1, 2}, {3, 1}, 180, 6, {3.5f, 0, 5}}, Case{{1, 2}, {3, 1}, 270, 6, {4, 0, 4.5f}},
          Case{{1, 2}, {3, 1}, -90, 6, {4, 0, 4.5f}}, Case{{1, 2}, {3, 1}, -180, 6, {3.5f, 0, 5}},
          Case{{1, 2}, {3, 1}, -270, 6, {3, 0, 4.5f}}, Case{{1, 2}, {3, 0}, 90, 6, {3, 0, 5.5f}}}) {
        Placement p = PlaceOnBoard(c.size, c.anchor, c.angle, c.rows);
        EXPECT_NEAR(p.position.x, c.centre.x, 1e-5f) << c.angle;
        EXPECT_NEAR(p.position.y, c.centre.y, 1e-5f) << c.angle;
        EXPECT_NEAR(p.position.z, c.centre.z, 1e-5f) << c.angle;
    }
}

}  // namespace
}  // namespace Kestrel
