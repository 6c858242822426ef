#pragma once
// Which way up the screen is. The desktop screen has no rotation sensor, so its orientation
// follows its shape: taller than wide is portrait, otherwise landscape (left). AutoRotation
// is never a current orientation; it serves as "not seen yet".

namespace Kestrel {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
};

ScreenOrientation CurrentScreenOrientation();

}  // namespace Kestrel
