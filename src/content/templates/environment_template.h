#pragma once
// The environment of the default environment skin: the scenery model round the board with
// the environment's controller and the tappable props' components attached to its parts.

#include "platform/core/template.h"

namespace Kestrel::Content {

gridlock::Template EnvironmentTemplate();

}  // namespace Kestrel::Content
