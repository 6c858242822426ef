#pragma once
// What the running application and the platform shell tell each other: the shell reports
// focus changes (the window gained or lost the keyboard focus; on a phone, the app went to or
// came back from the background) to the listeners; the game asks for a target frame rate and
// a screen sleep timeout, which the desktop loop applies. Main thread only.

#include <functional>

namespace gridlock {

class Application {
  public:
    static constexpr int kDefaultFrameRate = 60;
    // The sleep timeout that keeps the screen on for as long as the game runs.
    static constexpr int kNeverSleep = -1;

    // Called with true when the application gains focus, false when it loses it. Returns an id
    // for removeFocusListener. Listeners added or removed during a notification take effect
    // from the next one.
    static int addFocusListener(std::function<void(bool hasFocus)> listener);
    static void removeFocusListener(int id);
    // The shell reports a focus change; a repeat of the current state is not passed on.
    static void notifyFocus(bool hasFocus);
    // The shell is about to end the application (the window was closed, the process was asked
    // to stop): a last loss of focus, passed on even when the focus was already gone, so that
    // what a listener does on losing focus (saving) also happens on the way out.
    static void notifyQuitting();
    static bool hasFocus();

    // Frames per second the windowed loop paces itself to (values below 1 read as the default).
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    // Seconds of no input before the screen may sleep; kNeverSleep keeps it on.
    static int sleepTimeout();
    static void setSleepTimeout(int seconds);

    // The game asks to end the run (a quit control); the shell's loop stops after the frame.
    static void requestQuit();
    static bool quitRequested();

    // Back to a focused application with the defaults and no listeners (tests).
    static void reset();
};

}  // namespace gridlock
