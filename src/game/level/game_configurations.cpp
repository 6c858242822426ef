#include "game/level/game_configurations.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Kestrel {

namespace {

std::optional<Ease::Type> easeNamed(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        int n = v.get<int>();
        if (n >= 0 && n < Ease::kTypeCount) return static_cast<Ease::Type>(n);
        return std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    return Ease::TypeNamed(v.get<std::string>());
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
    } catch (const nlohmann::json::parse_error& e) {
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
        auto ease = s.contains("easeFunction") ? easeNamed(s["easeFunction"]) : std::nullopt;
        if (!ease)
            return ContentError{file, at + ".easeFunction",
                                "must name an easing curve (or its number 0..30)"};
        step.easeFunction = *ease;
        if (!s.contains("duration") || !s["duration"].is_number() ||
            s["duration"].get<float>() <= 0.f)
            return ContentError{file, at + ".duration", "must be a number above 0"};
        step.duration = s["duration"].get<float>();
        if (!s.contains("offset") || !s["offset"].is_number())
            return ContentError{file, at + ".offset", "must be a number"};
        step.offset = s["offset"].get<float>();
        result.collisionData.push_back(step);
    }
    out = std::move(result);
    return std::nullopt;
}

}  // namespace Kestrel
