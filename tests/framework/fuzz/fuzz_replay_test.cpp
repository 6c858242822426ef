// The fuzz property without libFuzzer: the fixtures and a few thousand deterministic mutations
// of them (bit flips, byte changes, truncations, insertions, deletions, duplicated ranges).

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/fuzz/save_round_trip.h"
#include "framework/support/byte_edit.h"
#include "framework/support/save_fixtures.h"

// Defined in nrbf_fuzz.cpp and declared by hand, since no header does it. The signature and C
// linkage must match that definition, or the test won't link.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Kestrel {
namespace {

using testing::Bytes;

// Returns a changed copy of the seed after one to three random edits. The generator comes in by
// reference, so its state moves on and the next call with the same seed gives a different
// mutation.
Bytes mutate(const Bytes& seed, std::mt19937& random) {
    Bytes b = seed;
    // Gives an index in [0, n). The zero case is needed because n - 1 would wrap to the largest
    // size_t.
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::uint8_t interesting[] = {0x00, 0x01, 0x02, 0x05, 0x09, 0x0A, 0x0B,
                                        0x0D, 0x0E, 0x7F, 0x80, 0xC0, 0xFE, 0xFF};
    const int edits = 1 + static_cast<int>(pick(3));
    // A truncation or deletion can leave nothing, and the indexing cases below need at least one
    // byte, so an empty buffer ends the edits early.
    for (int e = 0; e < edits && !b.empty(); ++e) {
        switch (pick(6)) {
            case 0:
                b[pick(b.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:
                b[pick(b.size())] = interesting[pick(sizeof interesting)];
                break;
            case 2:
                b.resize(pick(b.size()));
                break;
            case 3: {
                // The extra position allows an insertion after the last byte.
                std::size_t at = pick(b.size() + 1);
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         interesting[pick(sizeof interesting)]);
                break;
            }
            case 4: {
                std::size_t at = pick(b.size());
                // Clamped to the bytes left: in a 10-byte buffer with at = 7, at most 3 are
                // erased.
                std::size_t count = std::min<std::size_t>(1 + pick(16), b.size() - at);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + count));
                break;
            }
            default: {
                std::size_t at = pick(b.size());
                std::size_t count = std::min<std::size_t>(1 + pick(64), b.size() - at);
                // Copied out first, because inserting a vector's own range into itself is not
                // allowed.
                Bytes range(b.begin() + static_cast<std::ptrdiff_t>(at),
                            b.begin() + static_cast<std::ptrdiff_t>(at + count));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size() + 1)), range.begin(),
                         range.end());
                break;
            }
        }
    }
    return b;
}

TEST(SaveFuzzReplay, FixturesKeepTheRoundTripProperty) {
    for (const testing::SaveFixture& fixture : testing::saveFixtures()) {
        const Bytes bytes = testing::readSaveFixture(fixture.file);
        // Checked before the entry point so that the message names the fixture; the entry point
        // aborts the whole process on the same problem.
        EXPECT_EQ(testing::checkSaveRoundTrip(bytes), "") << fixture.file;
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    }
}

TEST(SaveFuzzReplay, MutationsNeverBreakTheReader) {
    // A fixed seed makes a failing mutation number repeatable. The fixtures share this one
    // generator, so adding or reordering them changes the mutations of those that follow.
    std::mt19937 random(20240315);
    int decoded = 0;
    for (const testing::SaveFixture& fixture : testing::saveFixtures()) {
        const Bytes seed = testing::readSaveFixture(fixture.file);
        for (int i = 0; i < 1500; ++i) {
            Bytes input = mutate(seed, random);
            std::string problem = testing::checkSaveRoundTrip(input);
            ASSERT_EQ(problem, "") << fixture.file << " mutation " << i;
            if (decodeGlobalSave(input).ok()) ++decoded;
        }
    }
    // Some mutations (a changed float, a flipped flag) still decode; those exercise the
    // re-encoding half of the property.
    EXPECT_GT(decoded, 0);
}

}  // namespace
}  // namespace Kestrel
