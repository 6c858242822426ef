#pragma once
// Puts the game on an engine that is made and has its physics world: the event system that
// lives for the whole run, the authored start-up modules, the levels and tuning, the build's
// scene list (loading scene, game scene), and the loading scene itself. The game binary and
// the tests that play whole levels start the game through this one door.

#include "platform/core/engine.h"
#include "platform/io/result.h"

namespace Kestrel::Content {

// Reads everything from the asset folder; a missing or wrong file fails with its name, the
// field and the reason, before any scene is built.
gridlock::Result<void> StartGame(gridlock::Engine& engine);

}  // namespace Kestrel::Content
