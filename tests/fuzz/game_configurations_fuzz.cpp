// The tuning file (tuning/game_configurations.json). Accepted tuning must hold only what the
// tilt can play: a known easing curve, a duration above 0 and finite numbers. A refused file
// names the field and leaves the tuning as it was.

#include <cmath>

#include "fuzz_support.h"
#include "game/level/game_configurations.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Kestrel;
    using gridlock::fuzz::broken;
    const std::filesystem::path assets = gridlock::fuzz::freshFolder("assets");
    gridlock::fuzz::writeFile(assets / GameConfigurations::kFile,
                              {reinterpret_cast<const char*>(data), size});
    GameConfigurations tuning;
    tuning.collisionData.resize(1);  // a marker: a refused file must leave it
    if (auto error = GameConfigurations::Load(assets, tuning)) {
        if (error->file.empty() || error->reason.empty()) broken("an error without file or reason");
        if (tuning.collisionData.size() != 1) broken("a refused file changed the tuning");
        return 0;
    }
    for (const CollisionData& step : tuning.collisionData) {
        const int ease = static_cast<int>(step.easeFunction);
        if (ease < 0 || ease >= Ease::kTypeCount) broken("an unknown easing curve");
        if (!(step.duration > 0.f) || !std::isfinite(step.duration)) broken("a bad duration");
        if (!std::isfinite(step.offset)) broken("an offset that is not finite");
    }
    return 0;
}
