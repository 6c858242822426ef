#pragma once
// Colours written as text in content files: "#RRGGBB" or "#RRGGBBAA".

#include <optional>
#include <string_view>

#include "platform/core/color.h"

namespace gridlock {

// None when the text is not one of the two forms.
std::optional<Color> parseColorText(std::string_view text);

}  // namespace gridlock
