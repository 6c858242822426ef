/*
 * Derives the orientation from the screen's current sides; a square screen, such as 1000x1000,
 * counts as portrait.
 */
#include "framework/ui/screen_orientation.h"

#include "platform/core/screen.h"

namespace Kestrel {

ScreenOrientation CurrentScreenOrientation() {
    return gridlock::Screen::height() >= gridlock::Screen::width()
               ? ScreenOrientation::Portrait
               : ScreenOrientation::LandscapeLeft;
}

}  // namespace Kestrel
