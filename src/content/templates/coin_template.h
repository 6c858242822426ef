#pragma once
// The flying reward coin: the gold coin model on a dynamic body with gravity, a flat box
// collider that bounces a little, the constant force that pulls it to the win panel, and
// its Coin component, on the coins' physics layer.

#include "platform/core/template.h"

namespace Kestrel::Content {

gridlock::Template CoinTemplate();

}  // namespace Kestrel::Content
