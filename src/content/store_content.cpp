/*
 * Reads the store's JSON file into a StoreDatabase, checking each field as it goes. Faults have
 * two weights: one in the file itself, the coin amount or a tab fails the whole load, while a
 * faulty product is logged and left out. Tabs are read before products because a product's tabId
 * is checked against the number of tabs. Within an entry, a Reader goes on with fallback values
 * after a fault and keeps the first message, so its caller must look at `fault` before using the
 * result.
 */
#include "content/store_content.h"

#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/level/content_error.h"
#include "platform/core/color_text.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace Kestrel::Content {

using nlohmann::json;
using Store::ProductData;
using Store::TabData;

namespace {

std::string Problem(const std::string& field, const std::string& reason) {
    return ContentError{kStoreDatabaseFile, field, reason}.message();
}

// Reading one entry: the first fault found, or none.
struct Reader {
    // Held by reference, so the JSON document must outlive the Reader.
    const json& entry;
    // The entry's place in the file, such as "products[3]"; a fault in its cost is then reported
    // at "products[3].cost".
    std::string at;
    std::optional<std::string> fault;

    bool Has(const char* field) const { return entry.contains(field); }
    void Fail(const std::string& field, const std::string& reason) {
        // Only the first fault is kept. Later ones may merely follow from the fallback value that
        // the first one left behind.
        if (!fault) fault = Problem(at + "." + field, reason);
    }
    // `required` only decides whether a missing field is a fault. A field that is present but not
    // a text is a fault either way.
    std::string Text(const char* field, bool required = true) {
        if (!Has(field)) {
            if (required) Fail(field, "is missing");
            return {};
        }
        if (!entry[field].is_string()) {
            Fail(field, "must be a text");
            return {};
        }
        return entry[field].get<std::string>();
    }
    bool Flag(const char* field) {
        if (!Has(field)) return false;
        if (!entry[field].is_boolean()) Fail(field, "must be true or false");
        // The type is tested again because Fail does not stop the read, and get<bool> throws on a
        // value that is not a boolean.
        return entry[field].is_boolean() && entry[field].get<bool>();
    }
    std::int32_t Whole(const char* field, std::int32_t fallback) {
        if (!Has(field)) return fallback;
        const json& v = entry[field];
        // The value is compared as 64 bits before it is narrowed: 3000000000 is reported instead
        // of wrapping to a negative number. A number written as 2.0 is refused too, since the
        // parser stores it as floating point.
        if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
            v.get<std::int64_t>() > INT32_MAX) {
            Fail(field, "must be a whole number");
            return fallback;
        }
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    gridlock::Color Colour(const char* field) {
        std::optional<gridlock::Color> c = gridlock::parseColorText(Text(field));
        // For a missing field, Text has already recorded the fault and this message is dropped.
        // White only fills the gap until the caller rejects the entry.
        if (!c) Fail(field, "must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c.value_or(gridlock::Color::white());
    }
    template <class E>
    E Choice(const char* field, std::initializer_list<std::pair<const char*, E>> names,
             const std::string& expected) {
        // Names must match exactly, including case. With no match the first listed value is
        // returned beside the fault, so `names` must not be empty.
        const std::string name = Text(field);
        for (const auto& [n, value] : names)
            if (name == n) return value;
        Fail(field, "\"" + name + "\" is not " + expected);
        return names.begin()->second;
    }
    const gridlock::Template* Named(const char* field, const TemplateLookup& templates,
                                    bool required) {
        // An optional field that is absent gives null without a fault, so callers test the pointer
        // before they copy the template.
        const std::string name = Text(field, required);
        if (name.empty()) return nullptr;
        const gridlock::Template* t = templates(name);
        if (!t) Fail(field, "names no template (\"" + name + "\")");
        return t;
    }
    std::shared_ptr<gridlock::Texture> Picture(const char* field,
                                               const std::filesystem::path& assets, bool required) {
        const std::string file = Text(field, required);
        if (file.empty()) return nullptr;
        std::error_code ec;
        // The error code overload makes a failed file lookup return false instead of throwing. Two
        // dots in a row are refused anywhere in the name, even in "a..b.png".
        if (file.find("..") != std::string::npos ||
            !std::filesystem::is_regular_file(assets / file, ec)) {
            Fail(field, "\"" + file + "\" is not a picture in the assets folder");
            return nullptr;
        }
        auto texture = gridlock::Texture::load((assets / file).string());
        // A load can also yield a placeholder texture, so testing for null alone would let an
        // unreadable picture through.
        if (!texture || texture->isPlaceholder())
            Fail(field, "\"" + file + "\" cannot be read as a picture");
        return texture;
    }
};

std::optional<TabData> ReadTab(const json& entry, std::size_t index,
                               const TemplateLookup& templates, std::string& fault) {
    Reader r{entry, "tabs[" + std::to_string(index) + "]", std::nullopt};
    // Tested before any field is read, so an entry of the wrong type gets this message and not one
    // about a missing field.
    if (!entry.is_object()) {
        fault = Problem(r.at, "must be an object");
        return std::nullopt;
    }
    TabData tab;
    tab.isExpanded = r.Flag("isExpanded");
    tab.uniqueId = r.Text("uniqueId", false);
    tab.name = r.Text("name");
    tab.type = r.Choice<Store::TabType>(
        "type", {{"Cars", Store::TabType::Cars}, {"Environment", Store::TabType::Environment}},
        "a tab type (\"Cars\" or \"Environment\")");
    tab.previewType =
        r.Choice<Store::PreviewType>("previewType",
                                     {{"Preview_2D", Store::PreviewType::Preview_2D},
                                      {"Preview_3D", Store::PreviewType::Preview_3D}},
                                     "a preview type (\"Preview_2D\" or \"Preview_3D\")");
    // Only a tab with a 3D preview must name a preview template. A 2D tab may leave it out, but a
    // name it does give must still exist.
    const bool live = tab.previewType == Store::PreviewType::Preview_3D;
    if (const gridlock::Template* t = r.Named("previewTemplate", templates, live))
        tab.previewTemplate = *t;
    tab.backgroundColor = r.Colour("backgroundColor");
    tab.productBackgroundColor = r.Colour("productBackgroundColor");
    // Looked at once, after all fields: a tab holding fallback values never leaves this function.
    if (r.fault) {
        fault = *r.fault;
        return std::nullopt;
    }
    return tab;
}

std::optional<ProductData> ReadProduct(const json& entry, std::size_t index, int tabCount,
                                       const std::filesystem::path& assets,
                                       const TemplateLookup& templates) {
    Reader r{entry, "products[" + std::to_string(index) + "]", std::nullopt};
    if (!entry.is_object()) {
        gridlock::Log::error(Problem(r.at, "must be an object; the product is left out"));
        return std::nullopt;
    }
    ProductData p;
    p.uniqueId = r.Text("uniqueId");
    // Text accepts an empty string, but the id is what tells products apart in the duplicate
    // check, so it is refused here.
    if (r.Has("uniqueId") && p.uniqueId.empty()) r.Fail("uniqueId", "must not be empty");
    p.isExpanded = r.Flag("isExpanded");
    p.id = r.Whole("id", 0);
    // tabId is a zero-based position in the tabs list: with 2 tabs, 0 and 1 pass and 2 names no
    // tab. The fallback of -1 can never match a tab, and a missing field gets its own message
    // below.
    p.tabId = r.Whole("tabId", -1);
    if (!r.Has("tabId"))
        r.Fail("tabId", "is missing");
    else if (p.tabId < 0 || p.tabId >= tabCount)
        r.Fail("tabId", std::to_string(p.tabId) + " names no tab");
    p.isDummy = r.Flag("isDummy");
    p.name = r.Text("name", false);
    // Both of these pictures are required even for a placeholder cell; only the 2D preview may be
    // left out.
    p.openedSprite = r.Picture("openedSprite", assets, true);
    p.lockedSprite = r.Picture("lockedSprite", assets, true);
    p.preview2DSprite = r.Picture("preview2DSprite", assets, false);
    // A placeholder cell has no skin behind it.
    if (const gridlock::Template* t = r.Named("template", templates, !p.isDummy)) p.template_ = *t;
    if (const gridlock::Template* t = r.Named("previewTemplate", templates, false))
        p.previewTemplate = *t;
    p.purchaseType = r.Choice<ProductData::PurchaseType>(
        "purchaseType",
        {{"InGameCurrency", ProductData::PurchaseType::InGameCurrency},
         {"RewardedVideo", ProductData::PurchaseType::RewardedVideo}},
        "a purchase type (\"InGameCurrency\" or \"RewardedVideo\")");
    // Without this field the currency keeps the default of ProductData; Choice would report the
    // absence as a fault.
    if (r.Has("currency"))
        p.currency = r.Choice<Currency::Type>("currency", {{"Coins", Currency::Type::Coins}},
                                              "a currency kind (\"Coins\")");
    // A product without a cost gets 1, while an explicit 0 is accepted.
    p.cost = r.Whole("cost", 1);
    if (p.cost < 0) r.Fail("cost", "must not be negative");
    if (r.fault) {
        gridlock::Log::error(*r.fault + "; the product is left out");
        return std::nullopt;
    }
    return p;
}

}  // namespace

gridlock::Result<std::shared_ptr<Store::StoreDatabase>> LoadStoreDatabase(
    const std::filesystem::path& assets, const TemplateLookup& templates) {
    std::ifstream in(assets / kStoreDatabaseFile, std::ios::binary);
    if (!in) return gridlock::Failure{Problem("", "cannot open the file")};
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::parse_error& e) {
        return gridlock::Failure{Problem("", std::string("not valid JSON: ") + e.what())};
    }
    if (!root.is_object()) return gridlock::Failure{Problem("", "must be an object")};
    auto db = std::make_shared<Store::StoreDatabase>();

    // The order of the tests matters: on a non-const JSON object, operator[] would insert a null
    // for an absent key, and the number may only be read once its type is known.
    if (!root.contains("coinsForAdsAmount") || !root["coinsForAdsAmount"].is_number_integer() ||
        root["coinsForAdsAmount"].get<std::int64_t>() < 0 ||
        root["coinsForAdsAmount"].get<std::int64_t>() > INT32_MAX)
        return gridlock::Failure{Problem("coinsForAdsAmount", "must be a whole number of coins")};
    db->coinsForAdsAmount =
        static_cast<std::int32_t>(root["coinsForAdsAmount"].get<std::int64_t>());

    if (!root.contains("tabs") || !root["tabs"].is_array() || root["tabs"].empty())
        return gridlock::Failure{Problem("tabs", "must be a non-empty list")};
    for (std::size_t i = 0; i < root["tabs"].size(); ++i) {
        std::string fault;
        std::optional<TabData> tab = ReadTab(root["tabs"][i], i, templates, fault);
        // One bad tab ends the load. Dropping it instead would shift the tabs after it, and the
        // products' tabId values count positions in this list.
        if (!tab) return gridlock::Failure{fault};
        db->tabs.push_back(std::move(*tab));
    }

    if (!root.contains("products") || !root["products"].is_array())
        return gridlock::Failure{Problem("products", "must be a list")};
    // Holds the ids of accepted products only, so one left out for a fault does not claim its id
    // and a later product may still use it.
    std::set<std::string> ids;
    const int tabCount = static_cast<int>(db->tabs.size());
    for (std::size_t i = 0; i < root["products"].size(); ++i) {
        std::optional<ProductData> p =
            ReadProduct(root["products"][i], i, tabCount, assets, templates);
        if (!p) continue;
        // insert reports whether the id was new; of two products sharing an id, the earlier one in
        // the file stays.
        if (!ids.insert(p->uniqueId).second) {
            gridlock::Log::error(Problem("products[" + std::to_string(i) + "].uniqueId",
                                         "\"" + p->uniqueId + "\" is used by an earlier product") +
                                 "; the product is left out");
            continue;
        }
        db->products.push_back(std::move(*p));
    }
    // The products list may be empty here, either in the file or because each entry was left out;
    // that is not a failure.
    return db;
}

}  // namespace Kestrel::Content
