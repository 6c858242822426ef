// The first level's tutorial played through the whole game, the direction test of swipes,
// and the tutorial file's bad entries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/tutorial_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_rig.h"

namespace Kestrel::boardtest {
namespace {

using Direction = TutorialInfo::SwipeDirection;

// Drives the tutorial by dragging cars in a running game, then calls its approval check, its
// set-up for another level and its file parser directly. A step names one car and one direction,
// and an approved swipe on that car moves on to the next step. The play tests start the level
// first, because the tutorial's state is static and refers to the cars on the board. The helper
// lists the cars' interactable flags in board order, so one comparison covers them all.
std::vector<bool> Interactable() {
    std::vector<bool> out;
    const nlohmann::json state = GameRig::state();
    for (const auto& car : state["cars"])
        out.push_back(car["interactable"]);
    return out;
}

TEST(Tutorial, WalksTheFirstLevelThroughOneCarAndOneDirectionAtATime) {
    GameRig rig;
    rig.startLevel();
    ASSERT_TRUE(TutorialController::Active());
    EXPECT_EQ(TutorialController::CurrentStepId(), 0);
    EXPECT_EQ(Interactable(), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(GameController::GameUI().ReplayButtonShown());
    EXPECT_FALSE(GameController::GameUI().SkipButtonShown());
    const glm::vec3 start = LevelObjectsSpawner::GetCar(1)->Position();

    // Drag offsets grow to the right, so -120 is a swipe to the left while step 0 wants Right. The
    // half second gives a wrongly accepted swipe time to show, and the exact comparison of
    // positions catches even a small nudge.
    rig.dragCar(1, {-120.f, 0.f});  // the step's car, the wrong way: ignored
    rig.seconds(0.5);
    EXPECT_EQ(LevelObjectsSpawner::GetCar(1)->Position(), start);
    EXPECT_EQ(TutorialController::CurrentStepId(), 0);
    rig.dragCar(0, {0.f, 120.f});  // another car: not interactable
    rig.seconds(0.5);
    EXPECT_FALSE(LevelObjectsSpawner::GetCar(0)->isMoving);

    rig.dragCar(1, {120.f, 0.f});  // right, as asked
    // Either flag shows that the swipe was accepted, so the check does not depend on how far the
    // car has got when the drag returns.
    EXPECT_TRUE(LevelObjectsSpawner::GetCar(1)->isMoving ||
                LevelObjectsSpawner::GetCar(1)->IsFinishing());
    // The step id changes with the swipe itself, while car 0 is still locked. Both checks must
    // therefore come before the wait below, which lets the fade run out.
    EXPECT_EQ(TutorialController::CurrentStepId(), 1);
    EXPECT_EQ(Interactable()[0], false) << "handed over only after the pointer's fade";
    rig.seconds(0.6);
    EXPECT_EQ(Interactable()[0], true);

    rig.dragCar(0, {0.f, 120.f});
    rig.seconds(0.6);
    EXPECT_EQ(TutorialController::CurrentStepId(), 2);
    // The index comes from the present count because a car that has left the board is no longer
    // counted: with three cars it is 2, and 1 once one of them has gone.
    const int last = LevelObjectsSpawner::MovablesCount() - 1;
    rig.dragCar(last, {0.f, 120.f});
    EXPECT_FALSE(TutorialController::Active()) << "inactive at once after the last swipe";
    EXPECT_EQ(TutorialController::CurrentStepId(), -1);
    EXPECT_TRUE(TutorialController::Instance()->TutorialCanvas()->enabled()) << "until the fade";
    rig.seconds(0.6);
    EXPECT_FALSE(TutorialController::Instance()->TutorialCanvas()->enabled());
    // The three swipes the tutorial asks for are enough to win the level, with no further input.
    EXPECT_TRUE(rig.runUntil([] { return GameController::WinStage; }, 15.0));
}

// Approve takes offsets with the opposite sign to dragCar's. {-100, 60} is 100 across against 60
// along, so it counts as horizontal and passes for Right. In {-50, -50} neither axis is longer, so
// it counts as vertical: it fails while Right is wanted and passes once Top is.
TEST(Tutorial, SwipesAreApprovedByTheirMainDirectionTiesCountingAsVertical) {
    GameRig rig;
    rig.startLevel();
    struct Case {
        glm::vec2 delta;  // press minus current: a swipe to the right has a negative x
        bool approved;
    };
    // Step 0 wants Right.
    for (const Case& c : {Case{{-100, 0}, true}, Case{{-100, 60}, true}, Case{{100, 0}, false},
                          Case{{0, -100}, false}, Case{{-50, -50}, false}})
        EXPECT_EQ(TutorialController::Approve(c.delta), c.approved)
            << c.delta.x << "," << c.delta.y;
    // Only an accepted swipe leads to step 1, and the wait outlasts the handover, so the next
    // cases are judged against the new direction.
    rig.dragCar(1, {120.f, 0.f});
    rig.seconds(0.6);
    // Step 1 wants Top: a finger moving up has a negative y.
    for (const Case& c : {Case{{0, -100}, true}, Case{{-50, -50}, true}, Case{{50, 50}, false},
                          Case{{-100, -50}, false}})
        EXPECT_EQ(TutorialController::Approve(c.delta), c.approved)
            << c.delta.x << "," << c.delta.y;
}

TEST(Tutorial, ALevelWithoutOneMakesEveryCarInteractableAgain) {
    GameRig rig;
    rig.startLevel();
    ASSERT_EQ(Interactable(), (std::vector<bool>{false, true, false}));
    // A default level has no tutorial entry. Init must also undo the lock that the first level's
    // step put on cars 0 and 2, which are still on the board.
    const Level other;
    TutorialController::Init(other);
    EXPECT_FALSE(TutorialController::Active());
    EXPECT_EQ(Interactable(), (std::vector<bool>{true, true, true}));
}

TEST(TutorialFile, BadEntriesAreNamedAndLeftOutBadShapesFail) {
    LevelDatabase levels;
    // The car counts decide which entries hold: ids 1 and 0 fit the two cars of the first level,
    // while id 3 is beyond the single car of the second. The names carry a folder that the
    // tutorial entries leave out, so the match has to work on the file name.
    levels.levels.resize(2);
    levels.levels[0].name = "levels/one.json";
    levels.levels[0].movableObjects.resize(2);
    levels.levels[1].name = "levels/two.json";
    levels.levels[1].movableObjects.resize(1);
    // Must exist before Parse runs, since the dropped entries are reported only through the log.
    gridlock::LogCapture log;
    auto parsed = TutorialDatabase::Parse(R"({"tutorials": [
        {"level": "one.json", "steps": [{"carId": 1, "direction": "Down"}, {"carId": 0, "direction": "Left"}]},
        {"level": "two.json", "steps": [{"carId": 3, "direction": "Top"}]},
        {"level": "gone.json", "steps": [{"carId": 0, "direction": "Top"}]}]})",
                                          "tutorials.json", levels);
    ASSERT_TRUE(parsed) << parsed.error();
    ASSERT_EQ(parsed.value().tutorials.size(), 1u);
    const TutorialInfo* one = parsed.value().GetTutorial(levels.levels[0]);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->StepsCount(), 2);
    EXPECT_EQ(one->GetStep(0).direction, Direction::Down);
    EXPECT_EQ(parsed.value().GetTutorial(levels.levels[1]), nullptr) << "plays without it";
    EXPECT_TRUE(
        log.contains(gridlock::LogLevel::Error,
                     "[TutorialController]: tutorials.json: tutorials[1] (two.json): a step "
                     "names a car beyond the level's 1 cars; the level plays without the "
                     "tutorial"));
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error,
                             "[TutorialController]: tutorials.json: tutorials[2] (gone.json): the "
                             "level database has no such level; the tutorial is left out"));

    // Unlike the entries above, these make the whole parse fail. A carId of 3 is well formed and
    // costs only its own tutorial, but -1 can never be an index. In the last text the key is
    // misspelt, so the required list is absent.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"tutorials": [{"level": "one.json", "steps": [{"carId": 0, "direction": "Up"}]}]})",
         "tutorials.json: tutorials[0].steps[0].direction: must be Left, Top, Right or Down"},
        {R"({"tutorials": [{"level": "one.json", "steps": []}]})",
         "tutorials.json: tutorials[0].steps: must be a list of at least one step"},
        {R"({"tutorials": [{"level": "one.json", "steps": [{"carId": -1, "direction": "Top"}]}]})",
         "tutorials.json: tutorials[0].steps[0].carId: must be a car's index, 0 or more"},
        {R"({"tutorial": []})", "tutorials.json: tutorials: must be a list"},
    };
    for (const auto& [text, error] : bad) {
        auto failed = TutorialDatabase::Parse(text, "tutorials.json", levels);
        ASSERT_FALSE(failed) << text;
        EXPECT_EQ(failed.error(), error);
    }
}

}  // namespace
}  // namespace Kestrel::boardtest
