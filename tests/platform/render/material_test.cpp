// Materials and property blocks by property name; pictures that cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/render/image_codec.h"
#include "platform/render/material.h"
#include "platform/render/property_block.h"
#include "platform/render/texture.h"

namespace gridlock {
namespace {

// Exercises materials, property blocks and picture loading on the CPU side, with no window or
// renderer. Values are set and read back by property name or by the id that stands for it, and an
// unset material property falls back on its shader's default. The picture tests go through real
// files in a temporary directory, made before and removed after each test. Failures are observed
// as a null or placeholder result together with an error line in a log capture.
TEST(Materials, UnsetPropertiesReadTheShaderDefaults) {
    Material m(Shader::find("Pattern"));
    EXPECT_EQ(m.getVector("_Tiling"), glm::vec4(1.f, 1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(m.getFloat("_BlendCoef"), 0.f);
    m.setVector("_Tiling", {2.f, 1.f, 0.f, 0.f});
    m.setFloat("_BlendCoef", 0.75f);
    EXPECT_EQ(m.getVector("_Tiling"), glm::vec4(2.f, 1.f, 0.f, 0.f));
    // Set by name and read by id: both reach the same value.
    EXPECT_FLOAT_EQ(m.getFloat(Shader::propertyToId("_BlendCoef")), 0.75f);
    EXPECT_TRUE(m.hasProperty("_BlendCoef"));
    EXPECT_FALSE(m.hasProperty("_Nothing"));
    EXPECT_NE(m.getTexture("_PatternTex"), nullptr);  // the built-in parking lines
}

TEST(Materials, LitShaderHasTheCarProperties) {
    auto m = Material::lit(Color::hex(0xff0000));
    EXPECT_TRUE(m->hasProperty("_Albedo"));
    EXPECT_TRUE(m->hasProperty("_GrayscaleIntensity"));
    EXPECT_EQ(m->color(), Color::hex(0xff0000));
    // The default is all zero, alpha included.
    EXPECT_EQ(m->getColor("_Albedo"), Color(0, 0, 0, 0));
    auto copy = m->clone();
    // The clone has values of its own; painting it white leaves the original red.
    copy->setColor(Color::white());
    EXPECT_EQ(m->color(), Color::hex(0xff0000));
}

TEST(Materials, PropertyIdsAreStableAndDistinct) {
    int a = Shader::propertyToId("_Albedo");
    EXPECT_EQ(Shader::propertyToId("_Albedo"), a);
    EXPECT_NE(Shader::propertyToId("_Tint"), a);
    EXPECT_EQ(Shader::propertyName(a), "_Albedo");
    // A number that is no property id gives an empty name, not a failure.
    EXPECT_EQ(Shader::propertyName(-3), "");
}

TEST(Materials, UnknownShaderIsAnErrorLine) {
    // The capture has to exist before the call whose error line it should hold.
    LogCapture log;
    EXPECT_EQ(Shader::find("Nope"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "[Shader]: No built-in shader named \"Nope\""));
}

TEST(PropertyBlocks, KeepValuesByNameAndCompare) {
    PropertyBlock a, b;
    EXPECT_TRUE(a.isEmpty());
    a.setFloat("_GrayscaleIntensity", 1.f);
    a.setColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));
    EXPECT_FLOAT_EQ(a.getFloat("_GrayscaleIntensity"), 1.f);
    EXPECT_EQ(a.getColor("_Albedo"), Color(0.4f, 0.4f, 0.4f, 0.4f));
    // A block has no shader defaults to fall back on, so a missing float reads as zero.
    EXPECT_FLOAT_EQ(a.getFloat("_Missing"), 0.f);
    b.setColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));
    b.setFloat("_GrayscaleIntensity", 1.f);
    EXPECT_FALSE(a == b);  // same values in another order are another block
    a.setFloat("_GrayscaleIntensity", 0.f);
    EXPECT_EQ(a.values().entries().size(), 2u);  // overwritten, not added
}

// Both tests use the same directory name; remove_all deletes it with whatever a test left inside.
class PictureFiles : public ::testing::Test {
  protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "gridlock-render-test";
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PictureFiles, UnreadablePicturesBecomeTheMagentaPlaceholder) {
    std::string garbage = (dir / "garbage.png").string();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load.
    std::ofstream(garbage) << "this is not a picture";
    for (const std::string& path : {(dir / "missing.png").string(), garbage}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the count of one line holds for each picture by itself.
        LogCapture log;
        auto t = Texture::load(path);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->pixel(0, 0), Color(1.f, 0.f, 1.f, 1.f));
        // An assertion, because the lines below index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].message.find(path), std::string::npos);
    }
}

TEST_F(PictureFiles, PngRoundTripKeepsRowsBottomUp) {
    // Width and height differ and the marked corners are opposite, so a flip or swapped axes would
    // show: with rows reversed, red would come back at (0, 1).
    Texture t(3, 2);
    t.setPixel(0, 0, Color(1, 0, 0));  // lower-left
    t.setPixel(2, 1, Color(0, 0, 1));  // upper-right
    std::string path = (dir / "round.png").string();
    ASSERT_TRUE(writePng(path, t.width(), t.height(), t.pixels()));
    auto back = Texture::load(path);
    ASSERT_FALSE(back->isPlaceholder());
    EXPECT_EQ(back->pixel(0, 0), Color(1, 0, 0));
    EXPECT_EQ(back->pixel(2, 1), Color(0, 0, 1));
    // A pixel that was never set stays transparent black, so alpha survives the trip too.
    EXPECT_EQ(back->pixel(1, 0), Color(0, 0, 0, 0));
}

}  // namespace
}  // namespace gridlock
