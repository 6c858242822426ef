/*
 * Switches every pair of the 32 layers off, then turns on the few the game needs, so a pair not
 * listed, such as cars with coins, stays apart.
 */
#include "game/physics_layers.h"

#include "platform/physics/physics.h"

namespace Kestrel::PhysicsLayers {

void Configure() {
    gridlock::PhysicsWorld* world = gridlock::PhysicsWorld::current();
    if (!world) return;
    // Starting b at a visits each unordered pair once, a layer with itself included.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            world->setLayerCollision(a, b, false);
    for (int other : {CARS, OBSTACLES, BORDERS, ROADS})
        world->setLayerCollision(CARS, other, true);
    for (int other : {COINS, COIN_GATHER, COIN_FLOOR})
        world->setLayerCollision(COINS, other, true);
}

}  // namespace Kestrel::PhysicsLayers
