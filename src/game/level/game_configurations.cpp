/*
 * Reads the collision steps from a JSON file and checks each field before accepting it. Load
 * builds the whole result aside and stops at the first fault, returning a ContentError that names
 * the field; an empty optional means success. The helpers easeNamed and floatOf report a bad value
 * as nothing, and Load turns that into the message.
 */
#include "game/level/game_configurations.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Kestrel {

namespace {

std::optional<Ease::Type> easeNamed(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // As 64 bits: 2^32 + 1 must not pass for curve 1.
        const auto n = v.get<std::int64_t>();
        // The range is checked before the cast, so no value outside the enumeration gets through.
        // A number written as 3.0 is not an integer to the parser and is refused further down.
        if (n >= 0 && n < Ease::kTypeCount) return static_cast<Ease::Type>(n);
        return std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    return Ease::TypeNamed(v.get<std::string>());
}

// The number as a float, or nothing when it is not a number or too large for a float.
std::optional<float> floatOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double d = it->get<double>();
    // The comparison is negated so that a NaN, which fails every comparison, is refused too.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace

std::optional<ContentError> GameConfigurations::Load(const std::filesystem::path& assets,
                                                     GameConfigurations& out) {
    const std::string file = kFile;
    std::ifstream in(assets / file, std::ios::binary);
    if (!in) return ContentError{file, "", "cannot open the file"};
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax errors: a number too large for a double is out_of_range.
        return ContentError{file, "", std::string("not valid JSON: ") + e.what()};
    }
    if (!root.is_object() || !root.contains("collisionData") || !root["collisionData"].is_array())
        return ContentError{file, "collisionData", "must be a list"};
    GameConfigurations result;
    const auto& steps = root["collisionData"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string at = "collisionData[" + std::to_string(i) + "]";
        const auto& s = steps[i];
        if (!s.is_object()) return ContentError{file, at, "must be an object"};
        Kestrel::CollisionData step;
        // The contains test has to come first: s is const, and operator[] on a const object
        // requires the key to exist.
        auto ease = s.contains("easeFunction") ? easeNamed(s["easeFunction"]) : std::nullopt;
        if (!ease)
            return ContentError{file, at + ".easeFunction",
                                "must name an easing curve (or its number 0..30)"};
        step.easeFunction = *ease;
        const std::optional<float> duration = floatOf(s, "duration");
        // The test is on the narrowed float, so a duration such as 1e-50, positive as a double but
        // 0 as a float, is refused as well.
        if (!duration || *duration <= 0.f)
            return ContentError{file, at + ".duration", "must be a number above 0"};
        step.duration = *duration;
        const std::optional<float> offset = floatOf(s, "offset");
        if (!offset) return ContentError{file, at + ".offset", "must be a number"};
        step.offset = *offset;
        result.collisionData.push_back(step);
    }
    // Assigned only once every step has passed, so a failed load leaves the caller's configuration
    // as it was. An empty list is accepted and gives no steps.
    out = std::move(result);
    return std::nullopt;
}

}  // namespace Kestrel
