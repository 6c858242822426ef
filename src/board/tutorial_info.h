#pragma once
// The authored tutorials: for a level, the steps the player is walked through, each a car of
// the level (its index in the board's car list when the tutorial starts) and the screen
// direction of the swipe it needs. Read from a JSON file that names levels by their file:
//     {"tutorials": [{"level": "level_01.json",
//                     "steps": [{"carId": 1, "direction": "Right"}, ...]}]}

#include <string>
#include <string_view>
#include <vector>

#include "game/level/level.h"
#include "platform/io/result.h"

namespace Kestrel {

class TutorialInfo {
  public:
    enum class SwipeDirection { Left = 0, Top = 1, Right = 2, Down = 3 };

    struct TutorialStep {
        int carId = 0;
        SwipeDirection direction = SwipeDirection::Left;
    };

    const Kestrel::Level* level = nullptr;
    std::vector<TutorialStep> steps;

    const Kestrel::Level* Level() const { return level; }
    int StepsCount() const { return static_cast<int>(steps.size()); }
    // index must lie in 0 .. StepsCount() - 1.
    const TutorialStep& GetStep(int index) const {
        return steps.at(static_cast<std::size_t>(index));
    }
};

class TutorialDatabase {
  public:
    std::vector<TutorialInfo> tutorials;

    // The first tutorial of that level, or null.
    const TutorialInfo* GetTutorial(const Kestrel::Level& level) const;

    // A file that is not of this shape fails with the file, the field and the reason. A
    // tutorial of a level the database does not have, or naming a car the level does not
    // have, is an error line (naming the tutorial and the level) and left out: that level
    // plays without it.
    static gridlock::Result<TutorialDatabase> Parse(std::string_view text,
                                                    const std::string& source,
                                                    const LevelDatabase& levels);
};

}  // namespace Kestrel
