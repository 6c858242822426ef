/*
 * Keeps one message window reachable through a static handle and times its disappearance. Init
 * registers the window, ShowMessage works on the registered one, and both a tap and the hideAfter
 * routine end in Hide.
 */
#include "framework/startup/floating_message.h"

#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace Kestrel {

namespace {
gridlock::Ref<FloatingMessage>& instance() {
    static gridlock::Ref<FloatingMessage> current;
    return current;
}
}  // namespace

FloatingMessage* FloatingMessage::Instance() {
    return instance().get();
}

void FloatingMessage::Init() {
    instance() = this;
    if (gridlock::Text* text = messageText.get()) {
        gridlock::Button* tap = text->getComponent<gridlock::Button>();
        if (!tap) tap = text->object().addComponent<gridlock::Button>();
        tap->setTargetGraphic(text);
        // An id of 0 means no listener yet, so a repeated Init does not add a second one.
        if (tapListener_ == 0) tapListener_ = tap->onClick().add([this] { Hide(); });
    }
    Hide();
}

void FloatingMessage::ShowMessage(const std::string& message, float duration) {
    FloatingMessage* current = Instance();
    if (!current) {
        gridlock::Log::warning("[FloatingMessage]: No message window; \"" + message +
                               "\" is not shown");
        return;
    }
    if (gridlock::Text* text = current->messageText.get()) text->setText(message);
    if (gridlock::SceneObject* w = current->window.get()) w->setActive(true);
    // Stops the previous countdown. Otherwise a 2 second message followed by another at 1.5
    // seconds would take the new one down at 2 instead of 3.5.
    current->stopRoutine(current->hideRoutine_);
    current->hideRoutine_ = current->startRoutine(current->hideAfter(duration));
}

void FloatingMessage::Hide() {
    stopRoutine(hideRoutine_);
    hideRoutine_ = {};
    if (gridlock::SceneObject* w = window.get()) w->setActive(false);
}

bool FloatingMessage::IsShown() const {
    const gridlock::SceneObject* w = window.get();
    return w && w->activeSelf();
}

void FloatingMessage::onDestroyed() {
    // A window that has already been replaced must not unregister its successor.
    if (instance().get() == this) instance() = nullptr;
}

gridlock::Routine FloatingMessage::hideAfter(float seconds) {
    co_await gridlock::WaitRealSeconds(seconds);
    // Cleared first so that Hide does not try to stop the routine it is being called from.
    hideRoutine_ = {};
    Hide();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { instance().reset(); });
}  // namespace

}  // namespace Kestrel
