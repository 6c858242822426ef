/*
 * Reads the authored tutorials from JSON and finds the one for a level. Parse handles two kinds of
 * trouble differently: a malformed entry fails the whole file, while a well-formed tutorial that
 * does not match the level database is logged and skipped. Each kept tutorial stores a pointer to
 * its level inside the given LevelDatabase, so that database must outlive the result and keep its
 * levels in place.
 */
#include "board/tutorial_info.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace Kestrel {

namespace {

using nlohmann::json;

// The order must match the values of SwipeDirection, since Parse casts the index found here
// straight to the enum.
constexpr const char* kDirections[] = {"Left", "Top", "Right", "Down"};

}  // namespace

const TutorialInfo* TutorialDatabase::GetTutorial(const Kestrel::Level& level) const {
    // Levels are compared by address, not by name, so a copy of a level finds nothing. Pass the
    // element of the database that Parse was given.
    for (const TutorialInfo& t : tutorials)
        if (t.level == &level) return &t;
    return nullptr;
}

gridlock::Result<TutorialDatabase> TutorialDatabase::Parse(std::string_view text,
                                                           const std::string& source,
                                                           const LevelDatabase& levels) {
    // Builds messages such as "file: tutorials[0].level: must name a level file"; an empty field
    // leaves out the middle part.
    auto fail = [&source](const std::string& field, const std::string& reason) {
        return gridlock::Failure{source + (field.empty() ? "" : ": " + field) + ": " + reason};
    };
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value,
    // tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("", "not a JSON object");
    if (!root.contains("tutorials") || !root["tutorials"].is_array())
        return fail("tutorials", "must be a list");
    TutorialDatabase database;
    for (std::size_t i = 0; i < root["tutorials"].size(); ++i) {
        const json& entry = root["tutorials"][i];
        const std::string at = "tutorials[" + std::to_string(i) + "]";
        if (!entry.is_object()) return fail(at, "must be an object");
        if (!entry.contains("level") || !entry["level"].is_string())
            return fail(at + ".level", "must name a level file");
        if (!entry.contains("steps") || !entry["steps"].is_array() || entry["steps"].empty())
            return fail(at + ".steps", "must be a list of at least one step");
        const std::string levelName = entry["level"].get<std::string>();
        TutorialInfo tutorial;
        // "level_01.json" matches the level named "levels/level_01.json". With no match the
        // pointer stays null, which is reported only after the steps are checked, so a malformed
        // step fails the file even for an unknown level.
        for (const Kestrel::Level& level : levels.levels)
            if (level.name == "levels/" + levelName) tutorial.level = &level;
        for (std::size_t k = 0; k < entry["steps"].size(); ++k) {
            const json& s = entry["steps"][k];
            const std::string stepAt = at + ".steps[" + std::to_string(k) + "]";
            if (!s.is_object()) return fail(stepAt, "must be an object");
            // The integer test must come before the get, which throws on a value that is not a
            // number. Both 1.5 and -1 are refused here.
            if (!s.contains("carId") || !s["carId"].is_number_integer() ||
                s["carId"].get<long long>() < 0)
                return fail(stepAt + ".carId", "must be a car's index, 0 or more");
            TutorialInfo::TutorialStep step;
            step.carId = s["carId"].get<int>();
            bool named = false;
            for (int d = 0; d < 4; ++d)
                if (s.contains("direction") && s["direction"] == kDirections[d]) {
                    step.direction = static_cast<TutorialInfo::SwipeDirection>(d);
                    named = true;
                }
            // A missing direction, a value that is not a string and a name in other letter case
            // all end here, as none equals a listed name.
            if (!named) return fail(stepAt + ".direction", "must be Left, Top, Right or Down");
            tutorial.steps.push_back(step);
        }
        const std::string which = source + ": " + at + " (" + levelName + ")";
        if (!tutorial.level) {
            gridlock::Log::error(
                "[TutorialController]: " + which +
                ": the level database has no such level; the tutorial is left out");
            continue;
        }
        // Ids count from 0: in a level with 3 cars, 2 is the last that fits, and a single step
        // with 3 drops the whole tutorial.
        const int cars = static_cast<int>(tutorial.level->movableObjects.size());
        bool fits = true;
        for (const auto& step : tutorial.steps)
            fits = fits && step.carId < cars;
        if (!fits) {
            gridlock::Log::error("[TutorialController]: " + which +
                                 ": a step names a car beyond the level's " + std::to_string(cars) +
                                 " cars; the level plays without the tutorial");
            continue;
        }
        database.tutorials.push_back(std::move(tutorial));
    }
    return database;
}

}  // namespace Kestrel
