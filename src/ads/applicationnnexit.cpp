/*
 * Quits the game on request: it logs the request, then asks the application to quit.
 */
#include "ads/applicationnnexit.h"

#include "platform/core/log.h"
#include "platform/render/application.h"

void applicationnnexit::exit() {
    gridlock::Log::info("[Ads]: Quit asked for from the offline popup");
    gridlock::Application::requestQuit();
}
