#pragma once
// The store the game is configured with, read from assets/store/store_database.json (its
// shape is written in assets/README.md). Tabs and the coins-for-an-ad amount are the file's
// frame: a fault there stops the start with the file, the field and the reason. A product
// with a fault (a missing template or picture, a duplicate id, a negative price, an unknown
// purchase type, currency or tab) is reported the same way and left out; the game starts
// without it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/template.h"
#include "platform/io/result.h"
#include "store/store_database.h"

namespace Kestrel::Content {

inline constexpr const char* kStoreDatabaseFile = "store/store_database.json";

// Finds an authored template by its name; null when there is none.
using TemplateLookup = std::function<const gridlock::Template*(const std::string& name)>;

gridlock::Result<std::shared_ptr<Store::StoreDatabase>> LoadStoreDatabase(
    const std::filesystem::path& assets, const TemplateLookup& templates);

}  // namespace Kestrel::Content
