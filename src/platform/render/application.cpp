/*
 * Keeps the application's settings and focus listeners in one shared State, reached through
 * state(). Focus changes go through tellListeners, while the frame rate, sleep timeout and quit
 * request are only stored here for others to read.
 */
#include "platform/render/application.h"

#include <utility>
#include <vector>

namespace gridlock {

namespace {

struct Listener {
    int id;
    std::function<void(bool)> run;
};

struct State {
    std::vector<Listener> listeners;
    int nextId = 1;
    bool focused = true;
    int frameRate = Application::kDefaultFrameRate;
    int sleepTimeout = Application::kNeverSleep;
    bool quitRequested = false;
};

// Built on first use, so it is ready even when called during static initialization.
State& state() {
    static State s;
    return s;
}

}  // namespace

int Application::addFocusListener(std::function<void(bool)> listener) {
    State& s = state();
    s.listeners.push_back({s.nextId, std::move(listener)});
    return s.nextId++;
}

void Application::removeFocusListener(int id) {
    std::erase_if(state().listeners, [id](const Listener& l) { return l.id == id; });
}

namespace {
// The copy also keeps a listener's function alive while it removes itself. A listener removed by
// an earlier one is still called in this round.
void tellListeners(bool focused) {
    // A listener may add or remove listeners (a component disabled by another's save).
    std::vector<Listener> snapshot = state().listeners;
    for (Listener& l : snapshot)
        if (l.run) l.run(focused);
}
}  // namespace

void Application::notifyFocus(bool focused) {
    State& s = state();
    if (s.focused == focused) return;
    s.focused = focused;
    tellListeners(focused);
}

void Application::notifyQuitting() {
    // Sets the flag directly, because notifyFocus would drop the call when focus was already lost.
    state().focused = false;
    tellListeners(false);
}

bool Application::hasFocus() {
    return state().focused;
}

int Application::targetFrameRate() {
    return state().frameRate;
}

void Application::setTargetFrameRate(int framesPerSecond) {
    state().frameRate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
}

int Application::sleepTimeout() {
    return state().sleepTimeout;
}

void Application::setSleepTimeout(int seconds) {
    state().sleepTimeout = seconds;
}

void Application::requestQuit() {
    state().quitRequested = true;
}

bool Application::quitRequested() {
    return state().quitRequested;
}

void Application::reset() {
    // Ids start at 1 again, so an id kept from before the reset may match a new listener.
    state() = State{};
}

}  // namespace gridlock
