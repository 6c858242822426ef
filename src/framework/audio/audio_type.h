#pragma once
// What a player was started as.

namespace Kestrel {

enum class AudioType { Music = 0, Sound = 1 };

}  // namespace Kestrel
