/*
 * Applies the settings application-wide; the frame rate converts by a plain cast, so Rate60 is
 * passed on as 60.
 */
#include "framework/startup/screen_settings.h"

#include "platform/render/application.h"

namespace Kestrel {

void ScreenSettings::Initialise() const {
    gridlock::Application::setSleepTimeout(sleepTimeout);
    gridlock::Application::setTargetFrameRate(static_cast<int>(defaultFrameRate));
}

}  // namespace Kestrel
