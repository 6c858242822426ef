/*
 * Loads the currency list from its JSON file in the assets folder and turns each entry into a
 * Currency with its icon texture and coin template. Entries are checked field by field in order,
 * and the first problem ends the load with a message naming the file, the field and the reason.
 * The database is made only after the whole list has passed, so a caller gets either all the
 * entries or a failure.
 */
#include "content/currencies_content.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/templates/coin_template.h"
#include "platform/render/texture.h"

namespace Kestrel::Content {

namespace {

// Takes a path such as "currencies[0].icon" as the field; an empty field means the file as a
// whole.
gridlock::Failure Bad(const std::string& field, const std::string& reason) {
    return gridlock::Failure{ContentError{kCurrenciesFile, field, reason}.message()};
}

}  // namespace

gridlock::Result<std::shared_ptr<CurrenciesDatabase>> LoadCurrenciesDatabase(
    const std::filesystem::path& assets) {
    std::ifstream in(assets / kCurrenciesFile, std::ios::binary);
    if (!in) return Bad("", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // syntax, or a number past a double
        return Bad("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object() || !root.contains("currencies") || !root["currencies"].is_array() ||
        root["currencies"].empty())
        return Bad("currencies", "must be a non-empty list");

    std::vector<Currency> currencies;
    for (std::size_t i = 0; i < root["currencies"].size(); ++i) {
        const nlohmann::json& c = root["currencies"][i];
        const std::string at = "currencies[" + std::to_string(i) + "]";
        if (!c.is_object()) return Bad(at, "must be an object");
        // The entry is const, and reading a missing key of a const JSON object is undefined, so
        // `contains` has to come first in each of these tests.
        if (!c.contains("type") || !c["type"].is_string() ||
            c["type"] != Currency::TypeName(Currency::Type::Coins))
            return Bad(at + ".type", "must name a currency kind (\"Coins\")");
        if (!c.contains("icon") || !c["icon"].is_string())
            return Bad(at + ".icon", "must be a picture file");
        const std::string icon = c["icon"].get<std::string>();
        std::error_code ec;
        // Any ".." is refused, which keeps the path from climbing out of the assets folder but
        // also rejects a plain name like "a..b.png". Passing `ec` makes a file system error count
        // as "not a file" instead of throwing.
        if (icon.find("..") != std::string::npos ||
            !std::filesystem::is_regular_file(assets / icon, ec))
            return Bad(at + ".icon", "\"" + icon + "\" is not a picture in the assets folder");
        // A model that is not a string compares unequal, so it needs no type test of its own.
        if (!c.contains("model") || c["model"] != "Coin")
            return Bad(at + ".model", "must name a template (\"Coin\")");
        bool displayAlways = false;
        if (c.contains("displayAlways")) {
            if (!c["displayAlways"].is_boolean())
                return Bad(at + ".displayAlways", "must be true or false");
            displayAlways = c["displayAlways"].get<bool>();
        }
        // The kind and the template are fixed here because the checks above let only "Coins" and
        // "Coin" through. Accepting another name there means choosing the matching value here too.
        currencies.emplace_back(Currency::Type::Coins,
                                gridlock::Texture::load((assets / icon).string()), CoinTemplate(),
                                displayAlways);
    }
    return std::make_shared<CurrenciesDatabase>(std::move(currencies));
}

}  // namespace Kestrel::Content
