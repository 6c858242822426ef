#pragma once
// The environment of an environment skin: the scenery model round the board, in the skin's
// look, with the environment's controller and the tappable props' components attached to
// its parts.

#include "content/models/scenery_pieces.h"
#include "platform/core/template.h"

namespace Kestrel::Content {

gridlock::Template EnvironmentTemplate(const Models::EnvironmentLook& look);

}  // namespace Kestrel::Content
