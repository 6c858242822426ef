/*
 * Sets the fall trigger on the first tap; hasFallen then makes later taps do nothing.
 */
#include "board/building_sign.h"

namespace Kestrel {

BuildingSign::BuildingSign()
    : hasFallenTrigger(gridlock::Animator::stringToHash("Has Fallen Trigger")) {}

void BuildingSign::Tap() {
    if (hasFallen) return;
    hasFallen = true;
    if (animator) animator->setTrigger(hasFallenTrigger);
}

}  // namespace Kestrel
