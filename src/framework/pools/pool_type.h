#pragma once

namespace Kestrel {

// Stored as an int; any value other than Single behaves as Multi.
enum class PoolType : int { Single = 0, Multi = 1 };

}  // namespace Kestrel
