#pragma once
// The particle looks of the board: exhaust puffs, the sparks of a car's hit and the dust an
// obstacle throws up when struck. All stopped until played.

#include "platform/render/particle_emitter.h"

namespace Kestrel::Models {

// Soft grey puffs at a steady rate, drifting back and up and growing as they fade.
gridlock::ParticleSettings exhaustPuffs();
// A quick burst of bright sparks that fall under gravity.
gridlock::ParticleSettings hitSparks();
// A small burst of dust with a few sparks in it, thrown along the emitter's up axis.
gridlock::ParticleSettings dustBurst();

}  // namespace Kestrel::Models
