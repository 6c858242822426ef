/*
 * Compares the easing curves with a table of values and checks the rules around them: exact ends,
 * overshoot, unclamped progress, continuous joins and the fallback for an unknown type.
 * Interpolate picks a curve by type, and GetFunction gives the function behind it, which lets two
 * types be compared. Custom easings wrap a Curve and stretch it over progress 0 to 1. They are
 * looked up by name or name hash in a registry that Ease::Initialise replaces as a whole, so it
 * has to run before a lookup.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/core/curve.h"
#include "platform/core/log.h"
#include "tween/custom_easing_function.h"
#include "tween/ease.h"

namespace Kestrel {
namespace {

using gridlock::Curve;
using gridlock::LogCapture;

// The columns of kReference: expected[i] belongs to kProgress[i], so the two arrays must keep the
// same order and length.
constexpr std::array<float, 9> kProgress = {0.f, 0.1f, 0.25f, 0.4f, 0.5f, 0.65f, 0.8f, 0.95f, 1.f};

struct CurveRow {
    Ease::Type type;
    std::array<double, 9> expected;
};

// Reference values worked out in double precision from the curve definitions (python3),
// not from this code. Single-precision evaluation stays within a few units of 1e-6.
const CurveRow kReference[] = {
    {Ease::Type::Linear, {0, 0.1, 0.25, 0.4, 0.5, 0.65, 0.8, 0.95, 1}},
    {Ease::Type::QuadIn, {0, 0.01, 0.0625, 0.16, 0.25, 0.4225, 0.64, 0.9025, 1}},
    {Ease::Type::QuadOut, {0, 0.19, 0.4375, 0.64, 0.75, 0.8775, 0.96, 0.9975, 1}},
    {Ease::Type::QuadOutIn, {0, 0.02, 0.125, 0.32, 0.5, 0.755, 0.92, 0.995, 1}},
    {Ease::Type::CubicIn, {0, 0.001, 0.015625, 0.064, 0.125, 0.274625, 0.512, 0.857375, 1}},
    {Ease::Type::CubicOut, {0, 0.271, 0.578125, 0.784, 0.875, 0.957125, 0.992, 0.999875, 1}},
    {Ease::Type::CubicInOut, {0, 0.004, 0.0625, 0.256, 0.5, 0.8285, 0.968, 0.9995, 1}},
    {Ease::Type::QuartIn,
     {0, 0.0001, 0.00390625, 0.0256, 0.0625, 0.17850625, 0.4096, 0.81450625, 1}},
    {Ease::Type::QuartOut,
     {0, 0.3439, 0.68359375, 0.8704, 0.9375, 0.98499375, 0.9984, 0.99999375, 1}},
    {Ease::Type::QuartInOut, {0, 0.0008, 0.03125, 0.2048, 0.5, 0.87995, 0.9872, 0.99995, 1}},
    {Ease::Type::QuintIn,
     {0, 1e-05, 0.0009765625, 0.01024, 0.03125, 0.116029063, 0.32768, 0.773780937, 1}},
    {Ease::Type::QuintOut,
     {0, 0.40951, 0.762695312, 0.92224, 0.96875, 0.994747812, 0.99968, 0.999999688, 1}},
    {Ease::Type::QuintInOut, {0, 0.00016, 0.015625, 0.16384, 0.5, 0.915965, 0.99488, 0.999995, 1}},
    {Ease::Type::SineIn,
     {0, 0.0123116594, 0.0761204675, 0.190983006, 0.292893219, 0.477501435, 0.690983006,
      0.921540904, 1}},
    {Ease::Type::SineOut,
     {0, 0.156434465, 0.382683432, 0.587785252, 0.707106781, 0.852640164, 0.951056516, 0.996917334,
      1}},
    {Ease::Type::SineInOut,
     {0, 0.0244717419, 0.146446609, 0.345491503, 0.5, 0.72699525, 0.904508497, 0.99384417, 1}},
    {Ease::Type::CircIn,
     {0, 0.00501256289, 0.0317541634, 0.083484861, 0.133974596, 0.240065792, 0.4, 0.6877501, 1}},
    {Ease::Type::CircOut,
     {0, 0.435889894, 0.661437828, 0.8, 0.866025404, 0.9367497, 0.979795897, 0.998749218, 1}},
    {Ease::Type::CircInOut,
     {0, 0.0101020514, 0.0669872981, 0.2, 0.5, 0.857071421, 0.958257569, 0.997493719, 1}},
    {Ease::Type::ExpoIn,
     {0, 0.001953125, 0.00552427173, 0.015625, 0.03125, 0.0883883476, 0.25, 0.707106781, 1}},
    {Ease::Type::ExpoOut,
     {0, 0.5, 0.823223305, 0.9375, 0.96875, 0.988951457, 0.99609375, 0.998618932, 1}},
    {Ease::Type::ExpoInOut,
     {0, 0.001953125, 0.015625, 0.125, 0.5, 0.9375, 0.9921875, 0.999023438, 1}},
    {Ease::Type::ElasticIn,
     {0, 0.00174024712, -0.00510376158, 0.0148602581, -0.0220970869, 0.0574036399, -0.146946313,
      0.369462278, 1}},
    {Ease::Type::ElasticOut,
     {0, 1.22699525, 0.932350487, 1.01931356, 1.02209709, 0.991598622, 1.00316022, 0.998822446, 1}},
    {Ease::Type::ElastinInOut,
     {0, -0.00158011132, -0.0110485435, -0.0734731565, 0.5, 0.938269479, 0.992569871, 0.999129876,
      1}},
    {Ease::Type::BackIn,
     {0, -0.0299016994, -0.161151695, -0.316422607, -0.375, -0.304529241, 0.0417717982, 0.708762258,
      1}},
    {Ease::Type::BackOut,
     {0, 0.549115295, 1.10845509, 1.35463391, 1.375, 1.26897728, 1.10955705, 1.00769672, 1}},
    {Ease::Type::BackInOut,
     {0, -0.0547785252, -0.1875, 0.0208858991, 0.5, 1.11165595, 1.1582113, 1.01495085, 1}},
    {Ease::Type::BounceIn, {0, 0, 0.0411357341, 0.273, 0.28125, 0.07359375, 0.6975, 0.98109375, 1}},
    {Ease::Type::BounceOut,
     {0, 0.075625, 0.47265625, 0.892, 0.71875, 0.7991875, 0.912243767, 0.973, 1}},
    {Ease::Type::BounceInOut, {0, 0.0438781163, 0.140625, 0.34875, 0.5, 0.8403125, 0.8635, 1, 1}},
};

TEST(Ease, EveryCurveMatchesItsReferenceValues) {
    // A new easing type without a row in the table fails here rather than going untested.
    ASSERT_EQ(std::size(kReference), static_cast<std::size_t>(Ease::kTypeCount));
    for (const CurveRow& row : kReference) {
        for (std::size_t i = 0; i < kProgress.size(); ++i) {
            EXPECT_NEAR(Ease::Interpolate(kProgress[i], row.type), row.expected[i], 3e-6)
                << "type " << static_cast<int>(row.type) << " at p = " << kProgress[i];
        }
    }
}

// Reordering the enum would change which curve a stored number plays. For type 3 the two halves
// are 2 * p * p and 1 - 2 * (1 - p) * (1 - p), so 0.25 gives 0.125 and 0.75 gives 0.875.
TEST(Ease, TypeValuesIndexTheTable) {
    // Authored data stores the integers: 24 is the in-out elastic, 3 the in-out quad.
    EXPECT_EQ(Ease::GetFunction(static_cast<Ease::Type>(24)),
              Ease::GetFunction(Ease::Type::ElastinInOut));
    EXPECT_FLOAT_EQ(Ease::Interpolate(0.25f, static_cast<Ease::Type>(3)), 0.125f);
    EXPECT_FLOAT_EQ(Ease::Interpolate(0.75f, static_cast<Ease::Type>(3)), 0.875f);
    EXPECT_EQ(Ease::GetFunction(Ease::Type::BounceInOut),
              Ease::GetFunction(Ease::Type::BounceInOut));
    EXPECT_EQ(Ease::Interpolate(0.5f, Ease::Type::BounceInOut), 0.5f);
}

// The plain formula 2^(10 * (p - 1)) gives 1/1024 at p = 0, not 0, so the ends hold exactly only
// if they are handled apart. A tween would otherwise start or finish slightly off its values.
TEST(Ease, ExponentialCurvesHitTheirEndsExactly) {
    for (Ease::Type t : {Ease::Type::ExpoIn, Ease::Type::ExpoOut, Ease::Type::ExpoInOut}) {
        EXPECT_EQ(Ease::Interpolate(0.f, t), 0.f) << static_cast<int>(t);
        EXPECT_EQ(Ease::Interpolate(1.f, t), 1.f) << static_cast<int>(t);
    }
}

TEST(Ease, BackAndElasticCurvesLeaveTheUnitRange) {
    // The cube of p minus p * sin(pi * p) is 0.125 - 0.5 = -0.375 at 0.5, so whatever consumes an
    // eased value has to accept results below 0 as well as above 1.
    EXPECT_FLOAT_EQ(Ease::Interpolate(0.5f, Ease::Type::BackIn), -0.375f);
    EXPECT_GT(Ease::Interpolate(0.5f, Ease::Type::BackOut), 1.f);
    float highest = 0.f;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, Ease::Interpolate(i / 100.f, Ease::Type::ElasticOut));
    EXPECT_GT(highest, 1.f);
    // p is never clamped.
    EXPECT_FLOAT_EQ(Ease::Interpolate(2.f, Ease::Type::QuadIn), 4.f);
}

TEST(Ease, BounceOutIsContinuousAtItsBorders) {
    EXPECT_FLOAT_EQ(Ease::BounceEaseOut(0.5f), 0.71875f);
    for (float border : {4.f / 11.f, 8.f / 11.f, 0.9f}) {
        // nextafter gives the largest float below the border, so the two sides of each join are
        // measured. A gap between the pieces would show as a jump in the animated value.
        float below = Ease::BounceEaseOut(std::nextafter(border, 0.f));
        float at = Ease::BounceEaseOut(border);
        EXPECT_NEAR(below, 1.f, 1e-5f) << border;
        EXPECT_NEAR(at, 1.f, 1e-5f) << border;
    }
    // The in curve is the out curve turned round, and the in-out one is two half-size copies. At
    // 0.75 the second copy is read at 2 * 0.75 - 1 = 0.5, giving 0.5 * 0.71875 + 0.5 = 0.859375.
    EXPECT_FLOAT_EQ(Ease::BounceEaseIn(0.25f), 1.f - Ease::BounceEaseOut(0.75f));
    EXPECT_FLOAT_EQ(Ease::BounceEaseInOut(0.25f), 0.5f * Ease::BounceEaseIn(0.5f));
    EXPECT_FLOAT_EQ(Ease::BounceEaseInOut(0.75f), 0.5f * Ease::BounceEaseOut(0.5f) + 0.5f);
}

TEST(Ease, UnknownTypeFallsBackToLinearWithAnError) {
    LogCapture log;
    // The reference table has 31 rows for types 0 to 30, so 31 is the first value past the end.
    EXPECT_EQ(Ease::GetFunction(static_cast<Ease::Type>(31)),
              Ease::GetFunction(Ease::Type::Linear));
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error,
                             "[Ease]: Unknown easing type 31; Linear is used instead"));
}

// The first curve is 2 long, so progress 0.5 is read at time 1 and gives 0.5. Initialise() is
// called before its length is read, while the AnimationCurveEasingFunction has its length from
// construction. A quarter of that one is time 1 of 4: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
TEST(CustomEasing, CurveIsStretchedOverTheProgress) {
    CustomEasingFunction f("ramp", Curve::linear(0.f, 0.f, 2.f, 1.f));
    f.Initialise();
    EXPECT_FLOAT_EQ(f.totalEasingTime, 2.f);
    EXPECT_FLOAT_EQ(f.Interpolate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(f.Interpolate(1.f), 1.f);

    AnimationCurveEasingFunction smooth(Curve::easeInOut(0.f, 0.f, 4.f, 1.f));
    EXPECT_FLOAT_EQ(smooth.totalEasingTime, 4.f);
    EXPECT_FLOAT_EQ(smooth.Interpolate(0.25f), 0.15625f);  // the flat-ended S at a quarter
}

TEST(CustomEasing, RegistryFindsTheFirstOfTwoNamesakes) {
    EasingSettings settings;
    settings.customEasingFunctions = {
        CustomEasingFunction("pop", Curve::linear(0.f, 0.f, 1.f, 2.f)),
        CustomEasingFunction("pop", Curve::linear(0.f, 0.f, 1.f, 3.f)),
        CustomEasingFunction("settle", Curve::linear(0.f, 1.f, 1.f, 0.f)),
    };
    Ease::Initialise(settings);
    auto pop = Ease::GetCustomEasingFunction("pop");
    ASSERT_TRUE(pop);
    // The first "pop" ends at 2 and the second at 3, so the value tells which one was found.
    EXPECT_FLOAT_EQ(pop->Interpolate(1.f), 2.f);
    auto byHash = Ease::GetCustomEasingFunction(Ease::NameHash("settle"));
    ASSERT_TRUE(byHash);
    EXPECT_EQ(byHash->Name(), "settle");

    LogCapture log;
    // A missing name gives an empty result plus a log entry, so callers must test the result
    // before using it.
    EXPECT_FALSE(Ease::GetCustomEasingFunction("missing"));
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error,
                             "[Ease]: No custom easing function named \"missing\""));

    // The empty settings also leave no entries behind for tests that run later in the process.
    Ease::Initialise(EasingSettings{});  // a new registry replaces the old one
    EXPECT_FALSE(Ease::GetCustomEasingFunction(Ease::NameHash("pop")));
}

}  // namespace
}  // namespace Kestrel
