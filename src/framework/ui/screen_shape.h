#pragma once
// The shape of the game's screen on a window of any shape. The game is laid out for portrait
// phones (pages matched on the reference width) and tablets (sides closer than 1.7 : 1 and
// large: pages matched on the reference height). A window of a shape the pages are not laid
// out for, or wider than the board framing keeps whole, shows the game in a centred screen of
// the widest shape that fits, with bars beside it.
//
// The shape is fixed once, before any scene is built: the camera fits the board to the screen's
// aspect when it starts, so a window resized later scales the screen and keeps its shape.

namespace Kestrel::ScreenShape {

// The squarest screen the board framing keeps whole (a 4:3 tablet held upright); at 1:1 the
// board's corners leave the view.
inline constexpr float WIDEST_TABLET_ASPECT = 3.f / 4.f;

// Width over height of the screen in a window of this size and density: the window's own when
// the game supports it, else the widest shape it supports there. A screen squarer than a phone
// must be big enough to count as a tablet.
float ForWindow(int windowWidth, int windowHeight, float dpi);

// Fixes the platform screen's shape for the window it has now.
void Apply();

}  // namespace Kestrel::ScreenShape
