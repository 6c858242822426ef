#include "framework/save/save_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrel {
namespace {

struct HashCase {
    std::string name;
    std::int32_t hash;
};

// Stored files key every save object by these values: they must never change.
TEST(SaveNameHash, MatchesTheStoredKeys) {
    const HashCase cases[] = {
        {"level", 1594891052},
        {"abc", 1099313834},
        {"", 371857150},
        {"currency:0", -1172237503},
        {"Store Product:car_red", -1545948104},
        {"Store Type: Cars", -427938188},
        {"名前:🚗", 840162638},  // ends in a surrogate pair
        {"long text", -972132165},
        {"🚗", 1415241298},  // a lone pair: one unit in each chain
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(saveNameHash(c.name), c.hash) << "name \"" << c.name << "\"";
    }
}

TEST(SaveNameHash, StopsAtTheFirstZeroUnitInEitherChain) {
    EXPECT_EQ(saveNameHash(std::string("ab\0cd", 5)), saveNameHash("ab"));
    EXPECT_EQ(saveNameHash(std::string("a\0b", 3)), saveNameHash("a"));
    EXPECT_NE(saveNameHash("abcd"), saveNameHash("ab"));
}

TEST(SaveNameHash, ReadsInvalidUtf8AsReplacementCharacters) {
    EXPECT_EQ(saveNameHash("a\xFF"
                           "b"),
              saveNameHash("a\xEF\xBF\xBD"
                           "b"));
}

}  // namespace
}  // namespace Kestrel
