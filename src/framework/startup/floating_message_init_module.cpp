/*
 * Instantiates the authored canvas under the start-up object, resets its local transform and
 * initialises the message component on it.
 */
#include "framework/startup/floating_message_init_module.h"

#include "framework/startup/floating_message.h"
#include "framework/startup/initialiser.h"
#include "platform/core/log.h"

namespace Kestrel {

void FloatingMessageInitModule::CreateComponent(Initialiser& initialiser) {
    if (!canvas) return;  // the module list checks that one is named
    gridlock::SceneObject* copy = canvas->instantiate(&initialiser.transform());
    gridlock::Transform& t = copy->transform();
    // Scale 1, position 0 and the identity rotation replace whatever transform the template was
    // authored with.
    t.setLocalScale(glm::vec3(1.f));
    t.setLocalPosition(glm::vec3(0.f));
    t.setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // Without the component the copy stays in the scene, but no window is registered.
    if (FloatingMessage* message = copy->getComponent<FloatingMessage>())
        message->Init();
    else
        gridlock::Log::error("[Initialiser]: The floating message canvas \"" + canvas->name() +
                             "\" has no FloatingMessage component");
}

}  // namespace Kestrel
