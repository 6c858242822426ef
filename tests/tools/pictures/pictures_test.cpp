// The pictures tool: its shapes, the generated set passing the check, the check naming each
// kind of bad picture, and the committed pictures matching what the generator draws now.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "pictures/canvas.h"
#include "pictures/picture_catalogue.h"
#include "pictures/picture_commands.h"
#include "pictures/png_file.h"
#include "pictures/shapes.h"

namespace Kestrel::pictures {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

// A shape is a function from a point to a number that is negative inside, and only that sign is
// tested here. Angles are in degrees with 90 towards +y, so an arc from 0 to 90 reaches (0, 10)
// and not (0, -10).
TEST(PicturesToolShapes, TellInsideFromOutside) {
    struct Case {
        const char* what;
        Shape shape;
        Vec2 point;
        bool inside;
    };
    // The same square listed in both directions, since the order of the corners must not turn
    // inside into outside.
    const std::vector<Vec2> clockwise = {{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {0.f, 10.f}};
    const std::vector<Vec2> counter = {{0.f, 0.f}, {0.f, 10.f}, {10.f, 10.f}, {10.f, 0.f}};
    // The notch point (8, 5) lies within the polygon's bounding box, but at that height the shape
    // ends at x = 5. The arc from 300 to 420 must accept (10, 0), whose angle of 0 is the same as
    // 360. The rounded corner has its centre at (5, 5) and radius 5, while (9.5, 9.5) is about 6.4
    // away.
    const Case cases[] = {
        {"square, one winding", polygon(clockwise), {5.f, 5.f}, true},
        {"square, other winding", polygon(counter), {5.f, 5.f}, true},
        {"square, beside it", polygon(counter), {15.f, 5.f}, false},
        {"concave notch", polygon({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}), {8.f, 5.f}, false},
        {"arc, within its sweep", arc({0, 0}, 10.f, 2.f, 0.f, 90.f), {0.f, 10.f}, true},
        {"arc, outside its sweep", arc({0, 0}, 10.f, 2.f, 0.f, 90.f), {0.f, -10.f}, false},
        {"arc crossing 0 degrees", arc({0, 0}, 10.f, 2.f, 300.f, 420.f), {10.f, 0.f}, true},
        {"rounded corner cut off", roundedBox({0, 0}, {10, 10}, 5.f), {9.5f, 9.5f}, false},
        {"hole cut by subtract", subtract(circle({0, 0}, 10), circle({0, 0}, 5)), {0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape(c.point) < 0.f, c.inside) << c.what;
    }
}

TEST(PicturesToolCanvas, AntiAliasesEdgesAndBlendsOver) {
    Canvas canvas(4, 1);
    // A half plane ending halfway across pixel 1 (centre x 1.5, edge at 1.5).
    const Shape left = roundedBox({-100.f, 0.5f}, {101.5f, 10.f}, 0.f);
    canvas.fill(left, solid(hex(0x0000ff)));
    canvas.fill(left, solid(hex(0xff0000, 0.5f)));
    const auto px = canvas.toRgba8();
    // Pixel 0: half red over opaque blue.
    EXPECT_EQ(px[0], 128);
    // Half of 255 is 127.5, which rounds up to 128 for both red and blue. Alpha stays full because
    // the blue beneath was opaque.
    EXPECT_EQ(px[2], 128);
    EXPECT_EQ(px[3], 255);
    // Pixel 1: the edge gives half cover to both layers: blue at alpha 0.5, then red at 0.25
    // over it; premultiplied red 0.25, blue 0.375, alpha 0.625, written unpremultiplied.
    EXPECT_EQ(px[4 + 0], 102);
    EXPECT_EQ(px[4 + 2], 153);
    EXPECT_EQ(px[4 + 3], 159);
    // Pixels past the edge stay fully clear, colour included.
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(px[i], 0) << "byte " << i;
}

// A drawing at scale 2 is the same drawing made twice as big, soft edges included.
TEST(PicturesToolCanvas, DrawsAtAScale) {
    // The size is in pixels and the drawing in units, so at scale 2 these 40 pixels show 20 units.
    // Position, radius and softness must all be scaled: the radius 6 with softness 2 matches 12
    // with softness 4.
    Canvas scaled(40, 40, 2.f);
    scaled.fillSoft(circle({10.f, 10.f}, 6.f), solid(hex(0x000000, 0.5f)), 2.f);
    scaled.fill(circle({10.f, 10.f}, 5.f), solid(hex(0x3366ff)));
    Canvas big(40, 40);
    big.fillSoft(circle({20.f, 20.f}, 12.f), solid(hex(0x000000, 0.5f)), 4.f);
    big.fill(circle({20.f, 20.f}, 10.f), solid(hex(0x3366ff)));
    const auto a = scaled.toRgba8();
    const auto b = big.toRgba8();
    ASSERT_EQ(a.size(), b.size());
    // One step of difference is allowed for rounding; more would mean a size or an edge was not
    // scaled.
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_LE(std::abs(int{a[i]} - int{b[i]}), 1) << "byte " << i;
    // The index is (row * width + column) * 4 + channel. This one is the blue of the middle pixel,
    // 255 in 0x3366ff.
    EXPECT_EQ(a[(20 * 40 + 20) * 4 + 2], 255) << "the middle is covered";
    // Column 38 in the same row is about 18 pixels from the centre, past the shadow's radius of 12
    // plus its softness of 4.
    EXPECT_EQ(a[(20 * 40 + 38) * 4 + 3], 0) << "beyond the shadow is clear";
}

// The pictures are generated once for the whole suite. Tests must treat that folder as read-only
// and do any damage in a copy, or the tests that run later would see it.
class PicturesToolFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test processes running side by side out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("gridlock_pictures_" + std::to_string(getpid()));
        fs::remove_all(root_);
        std::ostringstream out, err;
        ASSERT_EQ(generateCommand((root_ / "generated").string(), out, err), 0) << err.str();
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static fs::path generated() { return root_ / "generated"; }

    static fs::path copyOfGenerated(const std::string& name) {
        const fs::path dir = root_ / name;
        // The copy options do not allow overwriting, so files left from an earlier copy would make
        // fs::copy fail.
        fs::remove_all(dir);
        fs::copy(generated(), dir, fs::copy_options::recursive);
        return dir;
    }

    static inline fs::path root_;
};

// Success means exit code 0 and also nothing at all on the error stream.
TEST_F(PicturesToolFiles, GeneratedSetPassesTheCheck) {
    std::ostringstream out, err;
    EXPECT_EQ(checkCommand(generated().string(), out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(PicturesToolFiles, CheckNamesEachBadPicture) {
    // Makes a damage function that writes a picture of the correct size in a single colour, so
    // that only the blank checks can object. With alpha 0 the colour bytes are still not zero,
    // which shows that transparency is judged by alpha.
    const auto flat = [](std::uint8_t alpha) {
        return [alpha](const fs::path& file, const Picture& picture) {
            RgbaImage image{picture.width, picture.height, {}};
            for (int i = 0; i < picture.width * picture.height; ++i) {
                image.pixels.insert(image.pixels.end(), {40, 120, 200, alpha});
            }
            ASSERT_TRUE(writePngFile(file.string(), image));
        };
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&, const Picture&)> damage;
        std::string expected;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& f, const Picture&) { fs::remove(f); }, "missing"},
        {"not_png", [](const fs::path& f, const Picture&) { std::ofstream(f) << "not a picture"; },
         "not a readable PNG"},
        {"wrong_size",
         [](const fs::path& f, const Picture&) {
             // One byte differs from the rest so that the picture is not a single flat colour; its
             // size is then the only thing wrong.
             RgbaImage small{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)};
             small.pixels[0] = 0;
             ASSERT_TRUE(writePngFile(f.string(), small));
         },
         "is 8 x 8, expected 256 x 256"},
        {"transparent", flat(0), "blank: every pixel is transparent"},
        {"one_colour", flat(255), "blank: one flat colour"},
    };
    // The picture is taken by its place in the catalogue, and the name check stops the test if the
    // order changes. The expected 256 x 256 belongs to this picture.
    const Picture& coin = pictureCatalogue()[1];
    ASSERT_EQ(coin.file, "coin.png");
    for (const Case& c : cases) {
        const fs::path dir = copyOfGenerated(c.name);
        c.damage(dir / coin.file, coin);
        std::ostringstream out, err;
        EXPECT_EQ(checkCommand(dir.string(), out, err), 1) << c.name;
        const std::string message = err.str();
        EXPECT_THAT(message,
                    StartsWith("pictures: " + (dir / coin.file).string() + ": " + c.expected))
            << c.name;
        // Exactly one line of output: the damaged picture is reported once, and the intact ones
        // are not mentioned.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.name;
    }
}

// Compares decoded pixels and not file bytes, so a different PNG compression of the same drawing
// still matches.
TEST_F(PicturesToolFiles, CommittedPicturesMatchTheGenerator) {
    for (const Picture& picture : pictureCatalogue()) {
        std::string error;
        const auto fresh = readPngFile((generated() / picture.file).string(), error);
        ASSERT_TRUE(fresh) << picture.file << ": " << error;
        const auto committed =
            readPngFile((fs::path(PICTURES_ASSET_DIR) / picture.file).string(), error);
        ASSERT_TRUE(committed) << picture.file << ": " << error
                               << " (run `pictures generate assets/pictures`)";
        // Equal sizes are required before the pixel loop, which uses one index for both buffers
        // and would otherwise run past a smaller committed picture.
        ASSERT_EQ(committed->width, fresh->width) << picture.file;
        ASSERT_EQ(committed->height, fresh->height) << picture.file;
        int differing = 0;
        // Each step of 4 bytes is one pixel, so the count is of pixels and not of channels. A
        // difference does not stop the test, and the remaining pictures are still compared.
        for (std::size_t i = 0; i < fresh->pixels.size(); i += 4) {
            if (std::memcmp(&fresh->pixels[i], &committed->pixels[i], 4) != 0) ++differing;
        }
        EXPECT_EQ(differing, 0) << picture.file << " differs from the generator's drawing"
                                << " (run `pictures generate assets/pictures`)";
    }
}

}  // namespace
}  // namespace Kestrel::pictures
