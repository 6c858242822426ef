#pragma once
// The skins the game ships with: the default car skin (its car templates by shop index) and
// the default environment skin (the environment it builds, its obstacle templates by shop
// index). Until the store selects products, the board's skin source answers with these.

#include <vector>

#include "platform/core/template.h"

namespace Kestrel::Content {

const gridlock::Template& DefaultCarSkin();
const gridlock::Template& DefaultEnvironmentSkin();

// Every skin the game ships, per store tab: what the content check holds the kinds against.
std::vector<const gridlock::Template*> CarSkins();
std::vector<const gridlock::Template*> EnvironmentSkins();

// Makes the board's skin source answer with the default skins.
void InstallDefaultSkins();

}  // namespace Kestrel::Content
