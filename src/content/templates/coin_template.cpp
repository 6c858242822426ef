#include "content/templates/coin_template.h"

#include "content/models/coin_model.h"
#include "game/coin.h"
#include "game/physics_layers.h"
#include "platform/physics/physics.h"

namespace Kestrel::Content {

namespace {
constexpr float kCoinBounciness = 0.45f;
}  // namespace

gridlock::Template CoinTemplate() {
    return gridlock::Template("Coin", [](gridlock::SceneObject& root) {
        root.setLayer(PhysicsLayers::COINS);
        Models::BuildCoin(root);
        auto* body = root.addComponent<gridlock::Body>();
        body->setUseGravity(true);
        // Coins fall at up to about 50 units a second: without the sweep one could pass
        // through the floor between two steps.
        body->setContinuousCollision(true);
        auto* collider = root.addComponent<gridlock::BoxCollider>(
            glm::vec3(Models::kCoinDiameter, Models::kCoinThickness, Models::kCoinDiameter));
        collider->setBounciness(kCoinBounciness);
        auto* force = root.addComponent<gridlock::ConstantForce>();
        auto* coin = root.addComponent<Coin>();
        coin->coinRigidbody = body;
        coin->coinConstantForce = force;
    });
}

}  // namespace Kestrel::Content
