// The store database, as assets/store/store_database.json holds it, beside the shipped
// pictures and with the game's own templates for the shipped level kinds. A refused file names the
// file; an accepted one keeps every promise the store relies on: tabs to show, products with unique
// ids, a tab in range, a price of 0 or more, their pictures, and a skin unless they are
// placeholders.

#include <set>
#include <string>

#include "content/store_content.h"
#include "content/templates/store_templates.h"
#include "fuzz_support.h"
#include "game/level/level_loader.h"
#include "platform/core/asset_folder.h"
#include "platform/core/log.h"

namespace {

using namespace Kestrel;
using gridlock::fuzz::broken;

std::filesystem::path assets;
const Content::StoreTemplates* templates = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    assets = gridlock::fuzz::freshFolder("assets");
    std::filesystem::copy(gridlock::AssetFolder::path("pictures"), assets / "pictures",
                          std::filesystem::copy_options::recursive);
    static LevelDatabase levels;
    if (LevelLoader::Load(gridlock::AssetFolder::root(), levels)) broken("no shipped levels");
    static const Content::StoreTemplates shipped(levels);
    templates = &shipped;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gridlock::fuzz::writeFile(assets / Content::kStoreDatabaseFile,
                              {reinterpret_cast<const char*>(data), size});
    auto loaded = Content::LoadStoreDatabase(
        assets, [](const std::string& name) { return templates->Find(name); });
    if (!loaded) {
        if (loaded.error().rfind(Content::kStoreDatabaseFile, 0) != 0)
            broken("an error that does not name the file: " + loaded.error());
        return 0;
    }
    const Store::StoreDatabase& db = *loaded.value();
    if (db.tabs.empty()) broken("an accepted store without tabs");
    if (db.coinsForAdsAmount < 0) broken("a negative coins-for-an-ad amount");
    for (const Store::TabData& tab : db.tabs)
        if (tab.previewType == Store::PreviewType::Preview_3D && !tab.previewTemplate.valid())
            broken("a live-preview tab without its renderer");
    std::set<std::string> ids;
    for (const Store::ProductData& p : db.products) {
        if (!ids.insert(p.uniqueId).second) broken("two products share the id " + p.uniqueId);
        if (p.tabId < 0 || p.tabId >= static_cast<int>(db.tabs.size()))
            broken(p.uniqueId + ": a tab out of range");
        if (p.cost < 0) broken(p.uniqueId + ": a negative price");
        if (!p.isDummy && !p.template_.valid()) broken(p.uniqueId + ": a product without a skin");
        if (!p.openedSprite || !p.lockedSprite || p.openedSprite->isPlaceholder() ||
            p.lockedSprite->isPlaceholder())
            broken(p.uniqueId + ": a product without its pictures");
    }
    return 0;
}
