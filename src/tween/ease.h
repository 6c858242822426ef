#pragma once
// Easing: maps a linear progress p (0 at a tween's start, 1 at its end) to an eased fraction.
// The 31 standard curves are shared, stateless instances found by an array index; custom
// curves are keyframed curves authored in an EasingSettings asset and looked up by name.
// No function clamps p: the back and elastic curves overshoot on purpose.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel {

struct EasingSettings;
class CustomEasingFunction;

class Ease {
  public:
    // Single-precision constants, as every curve uses them.
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;

    // Stored in authored data as integers: never renumber.
    enum class Type : int {
        Linear = 0,
        QuadIn = 1,
        QuadOut = 2,
        QuadOutIn = 3,  // an in-out curve despite the name
        CubicIn = 4,
        CubicOut = 5,
        CubicInOut = 6,
        QuartIn = 7,
        QuartOut = 8,
        QuartInOut = 9,
        QuintIn = 10,
        QuintOut = 11,
        QuintInOut = 12,
        SineIn = 13,
        SineOut = 14,
        SineInOut = 15,
        CircIn = 16,
        CircOut = 17,
        CircInOut = 18,
        ExpoIn = 19,
        ExpoOut = 20,
        ExpoInOut = 21,
        ElasticIn = 22,
        ElasticOut = 23,
        ElastinInOut = 24,
        BackIn = 25,
        BackOut = 26,
        BackInOut = 27,
        BounceIn = 28,
        BounceOut = 29,
        BounceInOut = 30,
    };
    static constexpr int kTypeCount = 31;

    class IEasingFunction {
      public:
        virtual ~IEasingFunction() = default;
        virtual float Interpolate(float p) const = 0;
    };

    // The shared function of a type. A value outside the enumeration is logged and answered
    // with Linear, so a bad authored number never leaves a tween without an easing.
    static const IEasingFunction* GetFunction(Type type);
    static float Interpolate(float p, Type type) { return GetFunction(type)->Interpolate(p); }
    // The enumeration name of a type ("SineInOut"), for authored data and messages; "" for
    // a value outside the enumeration.
    static const char* TypeName(Type type);
    // The type of that name, or nothing.
    static std::optional<Type> TypeNamed(std::string_view name);

    // Builds the custom-curve registry from the asset; replaces any earlier registry. When two
    // entries share a name, the first one wins.
    static void Initialise(const EasingSettings& easingSettings);
    // The custom curve registered under the name (or its hash), or null with an error line.
    static std::shared_ptr<const CustomEasingFunction> GetCustomEasingFunction(
        std::string_view name);
    static std::shared_ptr<const CustomEasingFunction> GetCustomEasingFunction(std::int32_t hash);
    // The hash the registry keys names by (32-bit FNV-1a of the bytes).
    static std::int32_t NameHash(std::string_view name);

    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

}  // namespace Kestrel
