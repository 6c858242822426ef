// The golden files written by the runtime's own formatter: we read exactly their values and
// write exactly their bytes.

#include <gtest/gtest.h>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "framework/support/save_fixtures.h"

namespace Kestrel {
namespace {

using testing::SaveFixture;

// Decodes each fixture file and compares it with the values listed for it, then encodes those
// values and compares them with the file, so a mistake shared by reader and writer cannot cancel
// out as in a round trip.
class SaveFixtureTest : public ::testing::TestWithParam<SaveFixture> {};

TEST_P(SaveFixtureTest, DecodesToItsValues) {
    const SaveFixture& fixture = GetParam();
    SaveDecodeResult decoded = decodeGlobalSave(testing::readSaveFixture(fixture.file));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.data, fixture.values);
    EXPECT_EQ(decoded.libraryName, kGameLibraryName);
}

TEST_P(SaveFixtureTest, EncodesItsValuesToTheSameBytes) {
    const SaveFixture& fixture = GetParam();
    const std::vector<std::uint8_t> expected = testing::readSaveFixture(fixture.file);
    SaveEncodeResult encoded = encodeGlobalSave(fixture.values);
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    // Compared inside EXPECT_TRUE so that a failure prints the described difference and not two
    // whole byte arrays.
    EXPECT_TRUE(encoded.bytes == expected) << testing::describeDifference(encoded.bytes, expected);
}

// gtest takes no dots in test names, so \"shared.save\" becomes \"shared\"; a name without a dot
// is kept whole.
std::string fixtureName(const ::testing::TestParamInfo<SaveFixture>& info) {
    return info.param.file.substr(0, info.param.file.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFixtureTest, ::testing::ValuesIn(testing::saveFixtures()),
                         fixtureName);

}  // namespace
}  // namespace Kestrel
