// Short amount texts, against the table of agreed examples.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "store/currencies_helper.h"

namespace Kestrel {
namespace {

// Checks the shortening of amounts and the lookup of its suffix text. The table covers both sides
// of the thousand limit and uneven rounding: 99999 becomes 100K while 999999 stays 999K, and -1500
// is not shortened.
TEST(CurrenciesHelper, FormatsTheAgreedExamples) {
    struct Case {
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},         {999, "999"},    {1000, "1K"},        {1234, "1.23K"},
        {1500, "1.5K"},   {10000, "10K"},  {12345, "12.3K"},    {123456, "123K"},
        {999999, "999K"}, {1000000, "1M"}, {25500000, "25.5M"}, {2147483647, "2.15B"},
        {-1500, "-1500"}, {1010, "1.01K"}, {10500, "10.5K"},    {99999, "100K"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrenciesHelper::Format(c.value), c.text) << c.value;
}

TEST(CurrenciesHelper, DigitsOutsideTheTableAreEmpty) {
    EXPECT_EQ(CurrenciesHelper::GetDigits(0), "");
    // Index 5 is the last with text; 6 and -1 check the indexes just outside the table.
    EXPECT_EQ(CurrenciesHelper::GetDigits(5), "Qa");
    EXPECT_EQ(CurrenciesHelper::GetDigits(6), "");
    EXPECT_EQ(CurrenciesHelper::GetDigits(-1), "");
}

}  // namespace
}  // namespace Kestrel
