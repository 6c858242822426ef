/*
 * Evaluates easing curves and keeps the registry of custom ones. Each standard curve is a plain
 * function wrapped in a stateless object, and a table indexed by the Type value hands out pointers
 * to those objects. Custom curves live in a separate registry that Initialise fills and the
 * lookups read by name hash; before Initialise runs, those lookups find nothing. The registry is
 * emptied together with the engine, while the standard table stays for the whole program.
 */
#include "tween/ease.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "tween/custom_easing_function.h"

namespace Kestrel {

namespace {

constexpr float kPi = Ease::PI;
constexpr float kHalfPi = Ease::HALF_PI;
constexpr float kElasticFrequency = 20.420353f;  // 13 pi / 2 in single precision

float pow2(float x) {
    return std::exp2(x);
}

float linear(float p) {
    return p;
}
float quadIn(float p) {
    return p * p;
}
float quadOut(float p) {
    // Equals 1 - (1 - p)^2, so p = 0.5 gives 0.75.
    return -(p * (p - 2.f));
}
float quadOutIn(float p) {
    if (p < 0.5f) return 2.f * p * p;
    // Both halves give 0.5 at p = 0.5 (2 * 0.25, and -0.5 + 2 - 1), so the curve has no jump where
    // the branch changes.
    return (-2.f * p * p) + (4.f * p) - 1.f;
}
float cubicIn(float p) {
    return p * p * p;
}
float cubicOut(float p) {
    float f = p - 1.f;
    return f * f * f + 1.f;
}
float cubicInOut(float p) {
    if (p < 0.5f) return 4.f * p * p * p;
    float f = 2.f * p - 2.f;
    return 0.5f * f * f * f + 1.f;
}
float quartIn(float p) {
    return p * p * p * p;
}
float quartOut(float p) {
    float f = p - 1.f;
    // The last factor is -f, which makes this 1 - (1 - p)^4; a plain fourth power of f would have
    // the wrong sign.
    return f * f * f * (1.f - p) + 1.f;
}
float quartInOut(float p) {
    if (p < 0.5f) return 8.f * p * p * p * p;
    float f = p - 1.f;
    return -8.f * f * f * f * f + 1.f;
}
float quintIn(float p) {
    return p * p * p * p * p;
}
float quintOut(float p) {
    float f = p - 1.f;
    return f * f * f * f * f + 1.f;
}
float quintInOut(float p) {
    if (p < 0.5f) return 16.f * p * p * p * p * p;
    float f = 2.f * p - 2.f;
    return 0.5f * f * f * f * f * f + 1.f;
}
float sineIn(float p) {
    return std::sin((p - 1.f) * kHalfPi) + 1.f;
}
float sineOut(float p) {
    return std::sin(p * kHalfPi);
}
float sineInOut(float p) {
    return 0.5f * (1.f - std::cos(p * kPi));
}
float circIn(float p) {
    // Needs p within -1 to 1: beyond that the root's argument is negative and the result is NaN.
    return 1.f - std::sqrt(1.f - p * p);
}
float circOut(float p) {
    return std::sqrt((2.f - p) * p);
}
float circInOut(float p) {
    if (p < 0.5f) return 0.5f * (1.f - std::sqrt(1.f - 4.f * (p * p)));
    // The product under the root equals 1 - (2p - 2)^2; it is 0 at p = 0.5, where both halves give
    // 0.5.
    return 0.5f * (std::sqrt(-((2.f * p) - 3.f) * ((2.f * p) - 1.f)) + 1.f);
}
float expoIn(float p) {
    // The power alone would give 2^-10, about 0.001, at p = 0, so the start is answered exactly.
    return p == 0.f ? p : pow2(10.f * (p - 1.f));
}
float expoOut(float p) {
    return p == 1.f ? p : 1.f - pow2(-10.f * p);
}
float expoInOut(float p) {
    // Both ends are answered exactly, because the powers only come close to 0 and 1 there.
    if (p == 0.f || p == 1.f) return p;
    if (p < 0.5f) return 0.5f * pow2((20.f * p) - 10.f);
    return -0.5f * pow2((-20.f * p) + 10.f) + 1.f;
}
float elasticIn(float p) {
    // At p = 1 the sine is at 13 pi / 2, where it is 1, and the power is 1, so the swing ends on
    // 1.
    return std::sin(kElasticFrequency * p) * pow2(10.f * (p - 1.f));
}
float elasticOut(float p) {
    // The shift by 1 starts the sine at -1, which cancels the added 1 at p = 0; at p = 1 the sine
    // is at a multiple of pi, leaving about 1.
    return std::sin(-kElasticFrequency * (p + 1.f)) * pow2(-10.f * p) + 1.f;
}
float elasticInOut(float p) {
    if (p < 0.5f)
        return 0.5f * std::sin(kElasticFrequency * (2.f * p)) * pow2(10.f * ((2.f * p) - 1.f));
    return 0.5f * (std::sin(-kElasticFrequency * (2.f * p)) * pow2(-10.f * (2.f * p - 1.f)) + 2.f);
}
float backIn(float p) {
    // Dips below zero before rising: p = 0.5 gives 0.125 - 0.5 = -0.375.
    return p * p * p - p * std::sin(p * kPi);
}
float backOut(float p) {
    float f = 1.f - p;
    // Mirror of backIn, 1 - backIn(1 - p), so p = 0.5 gives 1.375, past the end value.
    return 1.f - (f * f * f - f * std::sin(f * kPi));
}
float backInOut(float p) {
    if (p < 0.5f) {
        float f = 2.f * p;
        return 0.5f * (f * f * f - f * std::sin(f * kPi));
    }
    // Remaps the second half to 2p - 1 and mirrors it, so f runs from 1 down to 0.
    float f = 1.f - (2.f * p - 1.f);
    return 0.5f * (1.f - (f * f * f - f * std::sin(f * kPi))) + 0.5f;
}
float bounceIn(float p) {
    return Ease::BounceEaseIn(p);
}
float bounceOut(float p) {
    return Ease::BounceEaseOut(p);
}
float bounceInOut(float p) {
    return Ease::BounceEaseInOut(p);
}

// One shared instance per curve; the table below is indexed by the Type value.
template <float (*F)(float)>
class Function final : public Ease::IEasingFunction {
  public:
    float Interpolate(float p) const override { return F(p); }
};

// The entries must stay in Type order and match kTypeCount: a shorter list would compile and leave
// null pointers at the end. The statics are built on the first call and never change, so the
// pointers handed out stay usable between calls.
const std::array<const Ease::IEasingFunction*, Ease::kTypeCount>& table() {
    static const Function<linear> f0;
    static const Function<quadIn> f1;
    static const Function<quadOut> f2;
    static const Function<quadOutIn> f3;
    static const Function<cubicIn> f4;
    static const Function<cubicOut> f5;
    static const Function<cubicInOut> f6;
    static const Function<quartIn> f7;
    static const Function<quartOut> f8;
    static const Function<quartInOut> f9;
    static const Function<quintIn> f10;
    static const Function<quintOut> f11;
    static const Function<quintInOut> f12;
    static const Function<sineIn> f13;
    static const Function<sineOut> f14;
    static const Function<sineInOut> f15;
    static const Function<circIn> f16;
    static const Function<circOut> f17;
    static const Function<circInOut> f18;
    static const Function<expoIn> f19;
    static const Function<expoOut> f20;
    static const Function<expoInOut> f21;
    static const Function<elasticIn> f22;
    static const Function<elasticOut> f23;
    static const Function<elasticInOut> f24;
    static const Function<backIn> f25;
    static const Function<backOut> f26;
    static const Function<backInOut> f27;
    static const Function<bounceIn> f28;
    static const Function<bounceOut> f29;
    static const Function<bounceInOut> f30;
    static const std::array<const Ease::IEasingFunction*, Ease::kTypeCount> functions = {
        &f0,  &f1,  &f2,  &f3,  &f4,  &f5,  &f6,  &f7,  &f8,  &f9,  &f10,
        &f11, &f12, &f13, &f14, &f15, &f16, &f17, &f18, &f19, &f20, &f21,
        &f22, &f23, &f24, &f25, &f26, &f27, &f28, &f29, &f30};
    return functions;
}

// Holds the curves by shared pointer, so one already handed out survives a later Initialise or the
// wipe. The link stores positions in the vector, so both members must be replaced together.
struct CustomRegistry {
    std::vector<std::shared_ptr<const CustomEasingFunction>> functions;
    std::unordered_map<std::int32_t, std::size_t> link;  // name hash -> index in functions
};

CustomRegistry& registry() {
    static CustomRegistry r;
    return r;
}

}  // namespace

std::optional<Ease::Type> Ease::TypeNamed(std::string_view name) {
    // An exact, case-sensitive match against the names in TypeName.
    for (int n = 0; n < kTypeCount; ++n)
        if (name == TypeName(static_cast<Type>(n))) return static_cast<Type>(n);
    return std::nullopt;
}

const char* Ease::TypeName(Type type) {
    // The order must follow the Type values. "ElastinInOut" is spelled as in the enumeration, and
    // TypeNamed accepts only that spelling.
    static const char* const names[kTypeCount] = {
        "Linear",       "QuadIn",  "QuadOut",  "QuadOutIn",  "CubicIn",   "CubicOut",
        "CubicInOut",   "QuartIn", "QuartOut", "QuartInOut", "QuintIn",   "QuintOut",
        "QuintInOut",   "SineIn",  "SineOut",  "SineInOut",  "CircIn",    "CircOut",
        "CircInOut",    "ExpoIn",  "ExpoOut",  "ExpoInOut",  "ElasticIn", "ElasticOut",
        "ElastinInOut", "BackIn",  "BackOut",  "BackInOut",  "BounceIn",  "BounceOut",
        "BounceInOut"};
    int n = static_cast<int>(type);
    return n >= 0 && n < kTypeCount ? names[n] : "";
}

const Ease::IEasingFunction* Ease::GetFunction(Type type) {
    int index = static_cast<int>(type);
    if (index < 0 || index >= kTypeCount) {
        gridlock::Log::error("[Ease]: Unknown easing type " + std::to_string(index) +
                             "; Linear is used instead");
        return table()[0];
    }
    return table()[static_cast<std::size_t>(index)];
}

float Ease::BounceEaseOut(float p) {
    // Four parabolas that meet at height 1, each meeting point being a landing: at p = 4/11 the
    // first gives 121 * (16/121) / 16 = 1, and the second 1.2 - 3.6 + 3.4 = 1. Between landings
    // the value falls back, to 0.7 at p = 6/11. Changing one coefficient or limit breaks the join.
    if (p < 0.36363637f) return (121.f * p * p) / 16.f;
    if (p < 0.72727275f) return (9.075f * p * p) - (9.9f * p) + 3.4f;
    if (p < 0.9f) return (12.066482f * p * p) - (19.635458f * p) + 8.898061f;
    return (10.8f * p * p) - (20.52f * p) + 10.72f;
}

float Ease::BounceEaseIn(float p) {
    return 1.f - BounceEaseOut(1.f - p);
}

float Ease::BounceEaseInOut(float p) {
    // Each half is a full bounce squeezed to half the time and height: p = 0.25 reads BounceEaseIn
    // at 0.5.
    if (p < 0.5f) return 0.5f * BounceEaseIn(p * 2.f);
    return 0.5f * BounceEaseOut(p * 2.f - 1.f) + 0.5f;
}

std::int32_t Ease::NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Bytes are taken as unsigned, so non-ASCII names hash alike whether or not char is signed;
    // the multiplication wraps modulo 2^32.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

void Ease::Initialise(const EasingSettings& easingSettings) {
    // Built aside and moved in at the end, so an exception halfway leaves the earlier registry in
    // place.
    CustomRegistry fresh;
    fresh.functions.reserve(easingSettings.customEasingFunctions.size());
    for (const CustomEasingFunction& authored : easingSettings.customEasingFunctions) {
        auto function = std::make_shared<CustomEasingFunction>(authored);
        function->Initialise();
        // The position is taken before the push below. A duplicate keeps its place in the vector
        // but gets no link, so later positions stay right.
        fresh.link.emplace(NameHash(function->Name()), fresh.functions.size());  // first wins
        fresh.functions.push_back(std::move(function));
    }
    registry() = std::move(fresh);
}

std::shared_ptr<const CustomEasingFunction> Ease::GetCustomEasingFunction(std::string_view name) {
    // The match is on the hash alone; the stored name is not compared. The error line is logged
    // here, as the hash overload returns null silently.
    auto found = GetCustomEasingFunction(NameHash(name));
    if (!found)
        gridlock::Log::error("[Ease]: No custom easing function named \"" + std::string(name) +
                             "\"");
    return found;
}

std::shared_ptr<const CustomEasingFunction> Ease::GetCustomEasingFunction(std::int32_t hash) {
    const CustomRegistry& r = registry();
    auto it = r.link.find(hash);
    if (it == r.link.end() || it->second >= r.functions.size()) return nullptr;
    return r.functions[it->second];
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { registry() = {}; });
}  // namespace

}  // namespace Kestrel
