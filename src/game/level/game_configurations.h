#pragma once
// The global tuning shared by cars and obstacles: the steps of the tilt a struck car or
// obstacle plays, in order.

#include <filesystem>
#include <optional>
#include <vector>

#include "game/level/content_error.h"
#include "tween/ease.h"

namespace Kestrel {

class CollisionData {
  public:
    Ease::Type easeFunction = Ease::Type::Linear;
    float duration = 0.f;  // seconds
    float offset = 0.f;    // tilt amount, degrees

    Ease::Type EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    float Offset() const { return offset; }
};

class GameConfigurations {
  public:
    static constexpr const char* kFile = "tuning/game_configurations.json";

    std::vector<Kestrel::CollisionData> collisionData;

    const std::vector<Kestrel::CollisionData>& CollisionData() const { return collisionData; }

    // Reads <assets>/tuning/game_configurations.json:
    //   {"collisionData": [{"easeFunction": "SineOut", "duration": 0.1, "offset": 12}, ...]}
    // easeFunction is a curve name or its number.
    static std::optional<ContentError> Load(const std::filesystem::path& assets,
                                            GameConfigurations& out);
};

}  // namespace Kestrel
