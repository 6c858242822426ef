// The currency list read from the assets folder: the shipped file, and bad ones refused with
// the file, the field and the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/currencies_content.h"
#include "platform/core/asset_folder.h"

namespace Kestrel::Content {
namespace {

namespace fs = std::filesystem;

// Loads the currency list from the shipped assets, then from a scratch folder whose list file is
// rewritten for each bad case. The loader returns either a database or an error text, so each test
// checks which it got before reading it. The scratch folder's name holds the process id, which
// keeps parallel runs apart.
TEST(CurrenciesContent, TheShippedListHasTheCoinsWithTheirPicture) {
    auto database = LoadCurrenciesDatabase(gridlock::AssetFolder::root());
    ASSERT_TRUE(database) << database.error();
    ASSERT_EQ(database.value()->Currencies().size(), 1u);
    const Currency& coins = database.value()->Currencies()[0];
    EXPECT_EQ(coins.CurrencyType(), Currency::Type::Coins);
    ASSERT_TRUE(coins.Icon());
    EXPECT_FALSE(coins.Icon()->isPlaceholder());
    EXPECT_TRUE(coins.Model().valid());
}

TEST(CurrenciesContent, BadListsAreRefusedWithTheField) {
    const fs::path root =
        fs::temp_directory_path() / ("gridlock-currencies-" + std::to_string(::getpid()));
    fs::create_directories(root / "store");
    fs::create_directories(root / "pictures");
    // One byte is enough for the icon check, as the cases with a bad model or displayAlways get
    // past it. Without this file they would stop at the icon error.
    std::ofstream(root / "pictures/coin.png") << "x";
    // Each case keeps the fields checked earlier valid, so the expected one is the first to fail.
    // 1e400 is too large for a double and is refused while parsing, before any field is looked at.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{", "store/currencies.json: not valid JSON"},
        {R"({"currencies": [1e400]})", "store/currencies.json: not valid JSON"},
        {R"({"currencies": []})", "store/currencies.json: currencies: must be a non-empty list"},
        {R"({"currencies": [{"type": "Gems", "icon": "pictures/coin.png", "model": "Coin"}]})",
         "store/currencies.json: currencies[0].type: must name a currency kind"},
        {R"({"currencies": [{"type": "Coins", "icon": "pictures/none.png", "model": "Coin"}]})",
         "store/currencies.json: currencies[0].icon: \"pictures/none.png\" is not a picture"},
        {R"({"currencies": [{"type": "Coins", "icon": "../coin.png", "model": "Coin"}]})",
         "store/currencies.json: currencies[0].icon: \"../coin.png\" is not a picture"},
        {R"({"currencies": [{"type": "Coins", "icon": "pictures/coin.png", "model": "Car"}]})",
         "store/currencies.json: currencies[0].model: must name a template"},
        {R"({"currencies": [{"type": "Coins", "icon": "pictures/coin.png", "model": "Coin", "displayAlways": 1}]})",
         "store/currencies.json: currencies[0].displayAlways: must be true or false"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the load.
        std::ofstream(root / "store/currencies.json", std::ios::trunc) << c.text;
        auto database = LoadCurrenciesDatabase(root);
        ASSERT_FALSE(database) << c.text;
        // Finding the text at position 0 makes this a prefix test, which leaves room for further
        // detail after it.
        EXPECT_EQ(database.error().rfind(c.error, 0), 0u) << database.error();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace Kestrel::Content
