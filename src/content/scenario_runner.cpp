// [SECTION] index
//   script    reading the commands
//   input     frames, seconds, drags, swipes, a settled board
//   waiting   gates on the way, swipe counts, awaited conditions
//   solving   the tutorial's steps, then the solver's moves
//   state     the state line
//   running   each command, the whole script

#include "content/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "board/tutorial_controller.h"
#include "board/ui_touch_handler.h"
#include "framework/audio/audio_controller.h"
#include "framework/settings_panel/settings_panel.h"
#include "framework/startup/game_loading.h"
#include "game/camera_controller.h"
#include "game/environment_controller.h"
#include "game/game_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "game/level/placement.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/io/preference_store.h"
#include "platform/render/application.h"
#include "store/currencies_controller.h"
#include "store/store_controller.h"
#include "store/ui_store_page.h"
#include "tasks/database_script.h"

namespace Kestrel {

namespace {

// Script time is counted in frames of this length, not by the wall clock: a wait of 2 s is 120
// frames however long they take to run.
constexpr double kFrameDelta = 1.0 / 60.0;
constexpr int kReadyTimeoutFrames = 60 * 120;
// 1800 frames, or 30 s of game time. It bounds each single wait, not a whole command: solving
// starts the count afresh for every move.
constexpr int kSettleTimeoutFrames = 60 * 30;
constexpr float kRoofHeight = 0.7f;
constexpr float kSwipeLength = 120.f;  // pixels, well past the touch handler's threshold

// Accepts the string only if all of it is one finite number: "1.5x" leaves characters unread, so
// the end-of-input test refuses it.
bool parseNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

// Frames of the exact clock that cover the time: 0.05 s is 3 frames, not 4 (seconds read as
// decimals are a hair over their frame count).
int FramesFor(double seconds) {
    // The small subtraction also keeps zero at zero: 0 s gives the ceiling of -0.000001, which is
    // 0 frames.
    return static_cast<int>(std::ceil(seconds / kFrameDelta - 1e-6));
}

// Whole numbers only: "3.5" stops at the point and is refused, and so is a value too large for an
// int.
bool parseInt(const std::string& s, int& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof();
}

// A command's name and its exact number of arguments. Load refuses any other count, which is why
// Execute can index the arguments without checking. A new command needs a row in the table and a
// branch in Execute; only quit has no branch, because Run handles it.
struct Shape {
    const char* name;
    std::size_t args;
};
const Shape kShapes[] = {{"wait", 1},      {"tap", 2},        {"drag", 5},
                         {"swipe-car", 2}, {"await", 2},      {"state", 0},
                         {"solve", 0},     {"screenshot", 1}, {"quit", 0}};

// The words await accepts. Holds must know them as well: a word added only here would be compared
// with the stage name there, never match, and run into its timeout.
const char* const kConditions[] = {"win-buttons", "input", "play", "win", "start", "ad", "no-ad"};

// The anchor cell a car or obstacle stands on now, from its position (the placement rule
// read backwards).
glm::ivec2 cellOf(glm::vec3 position, glm::vec3 offset, int angle, int rows) {
    // Rounding takes up small drifts in the position. Rows count against z: on a board of 6 rows
    // an anchor at z 4.02 rounds to 4 and gives row 2.
    glm::vec3 anchor = position - offset - AngleCorrection(angle);
    return {static_cast<int>(std::lround(anchor.x)),
            rows - static_cast<int>(std::lround(anchor.z))};
}

// Where a press grabs the car: the middle of its roof, which no car in front can hide.
glm::vec2 PressPoint(const gridlock::Camera& camera, const MovableController& car) {
    return glm::vec2(camera.worldToScreenPoint(car.Position() + glm::vec3(0.f, kRoofHeight, 0.f)));
}

// Whether any part of a car can still be over the board (its centre closer than 2.5 cells to
// it, the half length of the longest car, a bus, and a little more): a leaving car is in
// the way of the next swipe until it is off the board.
bool OnBoard(const MovableController& car) {
    const Level* level = LevelController::CurrentLevel();
    // With no level there is no board to be over, so a leaving car cannot hold up the wait for a
    // settled board.
    if (!level) return false;
    const glm::vec3 p = car.Position();
    constexpr float kMargin = 2.5f;
    // On a board 6 cells wide a car counts while its x lies between -2.5 and 8.5.
    return p.x > -kMargin && p.x < static_cast<float>(level->size.x) + kMargin && p.z > -kMargin &&
           p.z < static_cast<float>(level->size.y) + kMargin;
}

// The win flag is tested first, so it decides if both flags are set. These words are also await
// conditions, so renaming one breaks scripts that wait for it.
const char* stageName() {
    if (GameController::WinStage) return "win";
    if (GameController::StartStage) return "start";
    return "play";
}

bool ready() {
    return GameController::instance && LevelController::CurrentLevel() &&
           CameraController::MainCamera() && LevelController::Environment();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] script

bool ScenarioRunner::Load(std::istream& script, std::string& error) {
    // Every line is checked before its command is stored, so a typing error shows at loading and
    // not halfway through a run. The first bad line ends the load with false and a message;
    // commands from the lines before it stay in the list, and a second call would add to them.
    std::string text;
    int line = 0;
    while (std::getline(script, text)) {
        // Blank lines and comments are counted too, so the number in a message is the line's place
        // in the script.
        ++line;
        std::istringstream words(text);
        Command c;
        c.line = line;
        // A blank line fails the read, which ends the test before the first character is looked
        // at. A comment must have its line to itself: in "quit # done" the last two words count as
        // arguments and the line is refused.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        for (std::string w; words >> w;)
            c.args.push_back(w);
        const Shape* shape = nullptr;
        for (const Shape& s : kShapes)
            if (c.name == s.name) shape = &s;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        };
        if (!shape) return fail("unknown command \"" + c.name + "\"");
        if (c.args.size() != shape->args)
            return fail("\"" + c.name + "\" takes " + std::to_string(shape->args) +
                        " argument(s), got " + std::to_string(c.args.size()));
        double f;
        int i;
        const std::string seconds =
            "seconds from 0 to " + std::to_string(static_cast<int>(kMaxSeconds));
        if (c.name == "wait" && (!parseNumber(c.args[0], f) || f < 0.0 || f > kMaxSeconds))
            return fail("wait needs " + seconds);
        if (c.name == "tap" && (!parseNumber(c.args[0], f) || !parseNumber(c.args[1], f)))
            return fail("tap needs two numbers");
        if (c.name == "drag") {
            for (int k = 0; k < 5; ++k)
                if (!parseNumber(c.args[static_cast<std::size_t>(k)], f))
                    return fail("drag needs five numbers");
            parseNumber(c.args[4], f);
            if (f < 0.0 || f > kMaxSeconds) return fail("drag needs " + seconds);
        }
        if (c.name == "await") {
            const bool known = std::any_of(std::begin(kConditions), std::end(kConditions),
                                           [&](const char* k) { return c.args[0] == k; });
            if (!known)
                return fail("await needs win-buttons, input, play, win or start, got \"" +
                            c.args[0] + "\"");
            if (!parseNumber(c.args[1], f) || f < 0.0 || f > kMaxSeconds)
                return fail("await needs " + seconds);
        }
        if (c.name == "swipe-car") {
            // Whether such a car exists is known only once a level is on the board, so SwipeCar
            // tests that when the command runs.
            if (!parseInt(c.args[0], i) || i < 0) return fail("swipe-car needs a car index >= 0");
            const std::string& d = c.args[1];
            if (d != "up" && d != "down" && d != "left" && d != "right")
                return fail("swipe-car needs up, down, left or right");
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// [SECTION] input

void ScenarioRunner::SetDisplay(Display display) {
    // Both callbacks in the display are optional: Step and the screenshot command test theirs
    // before calling it.
    display_ = std::move(display);
}

// The runner advances the game only through here, so the display's callback sees every frame. A
// loop that called the engine directly would skip it.
void ScenarioRunner::Step(gridlock::Engine& engine) {
    engine.frame();
    if (display_.afterFrame) display_.afterFrame();
}

void ScenarioRunner::Frames(gridlock::Engine& engine, int count) {
    for (int i = 0; i < count; ++i)
        Step(engine);
}

void ScenarioRunner::Seconds(gridlock::Engine& engine, double seconds) {
    Frames(engine, FramesFor(seconds));
}

// Plays a gesture as a press, a row of moves and a release, with one frame after each event. A
// drag of 0.1 s is 6 moves and so takes 8 frames.
void ScenarioRunner::Drag(gridlock::Engine& engine, glm::vec2 from, glm::vec2 to, double seconds) {
    using gridlock::PointerEvent;
    using gridlock::PointerPhase;
    // A press on the bars beside the screen reaches nothing, as in a window; the time passes.
    const bool pressed = gridlock::Screen::contains(from);
    auto push = [&](const PointerEvent& e) {
        if (pressed) engine.pushPointerEvent(e);
    };
    glm::vec2 last = from;
    push({PointerPhase::Down, 0, from, {0.f, 0.f}});
    Step(engine);
    // At least one move is sent even for zero seconds, which also keeps the division below from
    // dividing by zero.
    int steps = std::max(1, FramesFor(seconds));
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, so rounding errors do not add up. From x 100 to
        // 220 in 6 steps the points are 120, 140 and so on up to 220, and each event carries the
        // 20 pixels since the one before.
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        push({PointerPhase::Drag, 0, p, p - last});
        last = p;
        Step(engine);
    }
    push({PointerPhase::Up, 0, to, {0.f, 0.f}});
    Step(engine);
}

// True means only that the gesture was played, not that the car took it: the tutorial steps and
// the script command do not check further, while Solve makes its own swipes and tests the result.
// Counting the swipe is left to the caller.
bool ScenarioRunner::SwipeCar(gridlock::Engine& engine, int index, const std::string& direction,
                              std::ostream& err) {
    MovableController* car = LevelObjectsSpawner::GetCar(index);
    gridlock::Camera* camera = CameraController::MainCamera();
    if (!car || !camera) {
        err << "swipe-car: there is no car " << index << " on the board ("
            << LevelObjectsSpawner::MovablesCount() << " cars)\n";
        return false;
    }
    glm::vec2 s = PressPoint(*camera, *car);
    // Directions are those of the screen, with y growing upward, and take no account of how the
    // camera sees the board.
    glm::vec2 d = direction == "up"     ? glm::vec2(0, 1)
                  : direction == "down" ? glm::vec2(0, -1)
                  : direction == "left" ? glm::vec2(-1, 0)
                                        : glm::vec2(1, 0);
    glm::vec2 end = s + d * kSwipeLength;
    Drag(engine, s, end, 0.1);
    return true;
}

// The board is settled when touch input is enabled, no leaving car is still over the board, and no
// other car is sliding or bumping. Gates are not looked at, as they may keep moving. The test
// comes before the step, so a board already at rest costs no frame.
bool ScenarioRunner::WaitUntilBoardSettles(gridlock::Engine& engine) {
    for (int i = 0; i < kSettleTimeoutFrames; ++i) {
        bool settled = UITouchHandler::Enabled();
        for (const auto& car : LevelObjectsSpawner::movables) {
            if (!car) continue;
            if (car->IsFinishing() ? OnBoard(*car) : (car->isMoving || car->isCollisionMovement))
                settled = false;
        }
        if (settled) return true;
        Step(engine);
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] waiting

namespace {

// The first moving gate in the car's lines ahead of it in the move's direction, or none.
ObstacleController* gateAhead(const MovableController& car, const LevelSolver::Move& move) {
    // The car's cells are taken from where it stands now, not from its authored position, since it
    // may have moved since the level began.
    const Level* level = LevelController::CurrentLevel();
    if (!level || !car.Data()) return nullptr;
    const MovableObjectData& d = *car.Data();
    const int angle = LevelLoader::NormalisedAngle(d.angle);
    const glm::ivec2 anchor = cellOf(car.Position(), car.offset, d.angle, level->size.y);
    const std::vector<glm::ivec2> cells =
        d.MovableObject()->fieldElement.GetGridCells(anchor, angle);
    const glm::ivec2 step = BoardModel::GridStep(move.direction);
    ObstacleController* nearest = nullptr;
    // One more than the longest side, so the search below can walk the full length of the largest
    // board before anything is found.
    int nearestSteps = LevelLoader::kMaxBoardSide + 1;
    for (const auto& o : LevelObjectsSpawner::obstacles) {
        // Obstacles without a collider are passed over because WaitForGates reads the collider of
        // the returned gate without testing it.
        if (!o || !o->Data() || !o->Data()->Obstacle()->moving || !o->blockingCollider) continue;
        const ObstacleData& g = *o->Data();
        // From each cell of the car the search walks in the move's direction, but only to
        // distances shorter than the best so far. With car cells at x 2 and 3, a step of +1 and a
        // gate at x 6, the first cell finds it after 4 steps and the second after 3, so 3 is kept.
        for (glm::ivec2 gc : g.Obstacle()->fieldElement.GetGridCells(
                 g.position, LevelLoader::NormalisedAngle(g.angle)))
            for (glm::ivec2 c : cells)
                for (int k = 1; k < nearestSteps; ++k)
                    if (c + step * k == gc) {
                        nearest = o.get();
                        nearestSteps = k;
                    }
    }
    return nearest;
}

// Tells whether an await condition is true at this moment, without advancing the game. Words
// without a test of their own are compared with the current stage, and a missing environment or
// win panel counts as not yet true.
bool Holds(const std::string& condition) {
    if (condition == "input") return UITouchHandler::Enabled();
    if (condition == "win-buttons") {
        EnvironmentController* environment = LevelController::Environment();
        EnvironmentWinPanel* panel = environment ? environment->EnvironmentWinPanel() : nullptr;
        return panel && panel->ButtonsShown();
    }
    if (condition == "ad") return gridlock::AdSimulation::fullScreenShowing();
    // The end of the ad is not enough: the click blocker must be down as well, or the next tap
    // could be lost to it. Without an ads manager only the first test counts.
    if (condition == "no-ad")
        return !gridlock::AdSimulation::fullScreenShowing() &&
               !(AdsManager::instance && AdsManager::instance->ClickBlockerUp());
    return condition == stageName();
}

}  // namespace

// A swipe that needs the gate on its way up (or down) waits until it has just turned so: a
// gate's phase then lasts longer than any slide across the board.
bool ScenarioRunner::WaitForGates(gridlock::Engine& engine, const MovableController& car,
                                  const LevelSolver::Move& move) {
    // A closed gate is one whose blocking collider is enabled. The caller asks only for moves that
    // need a gate closed or open, so anything but Closed means open here.
    const bool up = move.gates == GateUse::Closed;
    ObstacleController* gate = gateAhead(car, move);
    if (!gate) return true;
    bool last = gate->blockingCollider->enabled();
    for (int i = 0; i < kSettleTimeoutFrames; ++i) {
        Step(engine);
        const bool now = gate->blockingCollider->enabled();
        // What counts is the turn, not the state. A gate that is already up when the wait begins
        // may be about to drop, so it is left to go down and come up again, which gives the swipe
        // the full phase.
        if (now == up && last != up) return true;
        last = now;
    }
    return false;
}

int ScenarioRunner::SwipesOnThisLevel() {
    // The count belongs to one level. Nothing announces a new level, so a changed id is noticed
    // here, on the next question or swipe, and the count starts again.
    if (swipesLevel_ != GameController::CurrentLevelId()) {
        swipesLevel_ = GameController::CurrentLevelId();
        swipes_ = 0;
    }
    return swipes_;
}

void ScenarioRunner::CountSwipe() {
    // Called for its reset, not its result: after 7 swipes on one level, the first on the next
    // must give 1 and not 8.
    SwipesOnThisLevel();
    ++swipes_;
}

bool ScenarioRunner::Await(gridlock::Engine& engine, const std::string& condition, double seconds,
                           std::ostream& err) {
    const int frames = FramesFor(seconds);
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame, and a limit of 0 s is a plain test.
    for (int i = 0; i < frames && !Holds(condition); ++i)
        Step(engine);
    if (Holds(condition)) return true;
    err << "await: " << condition << " did not come within " << seconds << " s: " << StateLine()
        << "\n";
    return false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] solving

// A running tutorial takes only its own step's swipe: those are played first, as asked.
bool ScenarioRunner::PlayTutorialSteps(gridlock::Engine& engine, std::ostream& err) {
    // Each pass plays one step and lets the board settle before asking for the next. The guard
    // stops after 64 passes if the tutorial never ends, and Solve then goes on with the board as
    // it is.
    for (int guard = 0; TutorialController::Active() && guard < 64; ++guard) {
        const TutorialController::TutorialStep* step = TutorialController::CurrentStep();
        MovableController* car = step ? step->movable.get() : nullptr;
        if (!car) break;
        for (int i = 0; i < kSettleTimeoutFrames && !car->IsInteractable(); ++i)
            Step(engine);
        int index = -1;
        // SwipeCar takes an index, so the step's car is looked up in the spawner's list. This is
        // done anew on each pass because the list can change between steps.
        for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i)
            if (LevelObjectsSpawner::GetCar(i) == car) index = i;
        using D = TutorialInfo::SwipeDirection;
        const char* direction = step->direction == D::Top     ? "up"
                                : step->direction == D::Down  ? "down"
                                : step->direction == D::Right ? "right"
                                                              : "left";
        if (index < 0 || !SwipeCar(engine, index, direction, err)) return false;
        CountSwipe();
        if (!WaitUntilBoardSettles(engine)) {
            err << "solve: the board never came to rest\n";
            return false;
        }
    }
    return true;
}

// Clears the level from its present state. The order matters: the board must settle and the
// tutorial must be played before the positions are read, because both move cars and the plan would
// otherwise start from the wrong cells. The moves are then played one by one, and success means
// that the win stage was reached.
bool ScenarioRunner::Solve(gridlock::Engine& engine, std::ostream& err) {
    const Level* current = LevelController::CurrentLevel();
    gridlock::Camera* camera = CameraController::MainCamera();
    if (!current || !camera) {
        err << "solve: no level is on the board\n";
        return false;
    }
    if (!WaitUntilBoardSettles(engine)) {
        err << "solve: the board never came to rest\n";
        return false;
    }
    if (!PlayTutorialSteps(engine, err)) return false;
    // The board as it stands: the cars still parked, at the cells they stand on now.
    Level board;
    board.size = current->size;
    board.obstacles = current->obstacles;
    // Runs parallel to the solver's list of cars, so a move's car number is an index into it. The
    // spawner's index would not do: if the first of three cars is already leaving, the second is
    // number 0 here.
    std::vector<gridlock::Ref<MovableController>> cars;
    for (const auto& car : LevelObjectsSpawner::movables) {
        if (!car || car->IsFinishing() || !car->Data()) continue;
        MovableObjectData d = *car->Data();
        // Only the copy gets the present cell; the level's own data keeps the authored one.
        d.position = cellOf(car->Position(), car->offset, d.angle, current->size.y);
        board.movableObjects.push_back(d);
        cars.push_back(car);
    }
    const LevelSolver::Result result = LevelSolver::Solve(board);
    // Kept apart from the verdict below because it proves nothing about the board: the search ran
    // out of its allowance, and a solution may still exist.
    if (result.verdict == LevelSolver::Verdict::Undecided) {
        err << "solve: undecided: the search stopped at its limit after " << result.positions
            << " positions\n";
        return false;
    }
    if (result.verdict == LevelSolver::Verdict::NotSolvable) {
        err << "solve: the board cannot be cleared from here\n";
        return false;
    }
    for (const LevelSolver::Move& move : result.solution.moves) {
        // The board settles before each swipe and not after it, so the last move is not waited for
        // here; the loop for the win stage does that.
        if (!WaitUntilBoardSettles(engine)) {
            err << "solve: the board never came to rest\n";
            return false;
        }
        MovableController* car = cars[static_cast<std::size_t>(move.car)].get();
        if (!car) {
            err << "solve: a car of the solution is gone from the board\n";
            return false;
        }
        // A tutorial hands the next car over only once the pointer has faded.
        for (int i = 0; i < kSettleTimeoutFrames && !car->IsInteractable(); ++i)
            Step(engine);
        // This must stay the last wait before the swipe. The gate has only just turned when it
        // returns, and any frames spent in between would use up the phase the car needs.
        if (move.gates != GateUse::Any && !WaitForGates(engine, *car, move)) {
            err << "solve: the gate on the way of car " << move.car << " never turned "
                << (move.gates == GateUse::Closed ? "up" : "down") << "\n";
            return false;
        }
        const glm::vec3 before = car->Position();
        glm::vec2 from = PressPoint(*camera, *car);
        // The swipe's direction is found by projecting a second point, shifted along the move, and
        // so fits the camera's view. If that point lies 30 pixels right of and 40 above the first,
        // the direction is (0.6, 0.8) and the swipe goes 72 right and 96 up.
        glm::vec3 to =
            camera->worldToScreenPoint(car->Position() + glm::vec3(0.f, kRoofHeight, 0.f) +
                                       BoardModel::WorldVector(move.direction));
        glm::vec2 end = from + glm::normalize(glm::vec2(to) - from) * kSwipeLength;
        Drag(engine, from, end, 0.1);
        // The position is compared as well, because a short slide can begin and end within the
        // frames of the drag and leave neither flag set.
        if (!car->isMoving && !car->IsFinishing() && car->Position() == before) {
            err << "solve: a car did not take its swipe at (" << from.x << ", " << from.y << ")\n";
            return false;
        }
        CountSwipe();
    }
    // The last cars drive off; the level is won when the last one arrives.
    for (int i = 0; i < kSettleTimeoutFrames && !GameController::WinStage; ++i)
        Step(engine);
    if (!GameController::WinStage) {
        err << "solve: " << LevelObjectsSpawner::MovablesCount()
            << " cars are still on the board: " << StateLine() << "\n";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// [SECTION] state

namespace {
// The store page and, for each tab, how many products it has, how many are unlocked and the
// uniqueId of its type's selected product.
nlohmann::json storeState() {
    const Store::UIStorePage* page = Store::StoreController::StoreUI();
    nlohmann::json tabs = nlohmann::json::array();
    for (int i = 0; i < Store::StoreController::TabsCount(); ++i) {
        const Store::TabData* tab = Store::StoreController::GetTab(i);
        const auto& products = Store::StoreController::GetProducts(*tab);
        int unlocked = 0;
        for (const Store::ProductData* p : products)
            unlocked += p->IsUnlocked() ? 1 : 0;
        const Store::ProductData* selected = Store::StoreController::GetSelectedProductData(*tab);
        // The JSON library reads a list of pairs that each start with a string as an object, so
        // every tab becomes one object. A tab without a selected product gets null.
        tabs.push_back({{"name", tab->name},
                        {"products", products.size()},
                        {"unlocked", unlocked},
                        {"selected",
                         selected ? nlohmann::json(selected->uniqueId) : nlohmann::json(nullptr)}});
    }
    return {{"open", page && page->IsPageDisplayed()}, {"tabs", tabs}};
}
}  // namespace

// Besides serving the state command, this line ends the messages of a timed-out await and of an
// unfinished solve, so it has to cope with a missing level, environment or win panel.
std::string ScenarioRunner::StateLine() {
    nlohmann::json state;
    state["stage"] = stageName();
    state["frame"] = gridlock::Time::frameCount();
    state["currentLevelId"] = GameController::CurrentLevelId();
    state["actualLevelId"] = GameController::ActualLevelId();
    state["inputEnabled"] = UITouchHandler::Enabled();
    state["levelText"] = GameController::GameUI().LevelText();
    state["coins"] = CurrenciesController::Get(Currency::Type::Coins);
    EnvironmentController* environment = LevelController::Environment();
    EnvironmentWinPanel* winPanel = environment ? environment->EnvironmentWinPanel() : nullptr;
    state["rewardText"] =
        winPanel && winPanel->coinsText ? winPanel->coinsText->text() : std::string();
    state["winButtonsShown"] = winPanel && winPanel->ButtonsShown();
    const Level* level = LevelController::CurrentLevel();
    const int rows = level ? level->size.y : 0;
    state["levelSize"] =
        level ? nlohmann::json::array({level->size.x, level->size.y}) : nlohmann::json(nullptr);
    nlohmann::json cars = nlohmann::json::array();
    for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) {
        MovableController* car = LevelObjectsSpawner::GetCar(i);
        // Entries without data are left out, but the others keep the spawner's index, which is the
        // number swipe-car takes. It need not match the place in this array.
        if (!car || !car->Data()) continue;
        glm::ivec2 cell = cellOf(car->Position(), car->offset, car->Data()->angle, rows);
        cars.push_back({{"index", i},
                        {"kind", car->Data()->MovableObject()->name},
                        {"cell", {cell.x, cell.y}},
                        {"angle", car->Data()->angle},
                        {"moving", car->isMoving},
                        {"finishing", car->IsFinishing()},
                        {"interactable", car->IsInteractable()},
                        {"tilting", car->IsTilting()},
                        {"bumping", car->isCollisionMovement},
                        {"waiting", car->IsWaitingForOtherCarToPass()}});
    }
    state["cars"] = cars;
    // -1 says that no tutorial is running.
    state["tutorialStep"] = TutorialController::Active() ? TutorialController::CurrentStepId() : -1;
    SettingsPanel* settings = SettingsPanel::Instance();
    state["settingsOpen"] = settings && settings->IsActiveSettingsButton();
    state["volume"] = AudioController::GetVolume();
    state["vibration"] = AudioController::IsVibrationEnabled();
    nlohmann::json obstacles = nlohmann::json::array();
    for (const auto& o : LevelObjectsSpawner::obstacles) {
        if (!o || !o->Data()) continue;
        glm::ivec2 cell = cellOf(o->Position(), o->offset, o->Data()->angle, rows);
        obstacles.push_back({{"kind", o->Data()->Obstacle()->name},
                             {"cell", {cell.x, cell.y}},
                             {"angle", o->Data()->angle},
                             {"tilting", o->IsTilting()}});
    }
    state["obstacles"] = obstacles;
    state["store"] = storeState();
    // These two counters come straight from the stored preferences and are written either way. The
    // keys added below appear only while the tasks object exists, so a reader must not count on
    // them.
    nlohmann::json tasks = {
        {"levelsCounted", gridlock::Preferences::getInt("task")},
        {"daysCompleted", gridlock::Preferences::getInt("TaskingAppDaysCompleted")}};
    if (DatabaseScript* link = DatabaseScript::instance.get()) {
        tasks["loaded"] = link->TasksLoaded();
        tasks["flags"] = link->Tasks;
        tasks["dayTimerSeconds"] = link->DaysCompleteTimerTaskingApp;
    }
    state["tasks"] = tasks;
    state["ads"] = AdsManager::instance ? AdsManager::instance->StateJson() : nlohmann::json();
    const gridlock::Rect viewport = gridlock::Screen::viewport();
    // The window's size and the game's viewport within it are both given, since script coordinates
    // are window pixels and a press outside the viewport reaches nothing.
    state["window"] = {gridlock::Screen::windowWidth(), gridlock::Screen::windowHeight()};
    state["screen"] = {viewport.x, viewport.y, viewport.width, viewport.height};
    return state.dump();
}

// ---------------------------------------------------------------------------------------
// [SECTION] running

bool ScenarioRunner::Execute(gridlock::Engine& engine, const Command& c, std::ostream& out,
                             std::ostream& err) {
    // The result of the parse is not tested because Load has already refused arguments that are
    // not numbers.
    auto f = [&](std::size_t i) {
        double v = 0.0;
        parseNumber(c.args[i], v);
        return v;
    };
    // Scripts give window pixels.
    auto point = [&](std::size_t i) {
        // Takes two arguments from the given index on: for a drag, 0 and 1 are the start, 2 and 3
        // the end, and 4 is the time.
        return gridlock::Screen::windowToScreen(
            glm::vec2(static_cast<float>(f(i)), static_cast<float>(f(i + 1))));
    };
    if (c.name == "wait") {
        Seconds(engine, f(0));
    } else if (c.name == "tap") {
        // A tap is a drag that goes nowhere: a press, one move of zero length and a release, over
        // 3 frames.
        Drag(engine, point(0), point(0), 0.0);
    } else if (c.name == "drag") {
        Drag(engine, point(0), point(2), f(4));
    } else if (c.name == "swipe-car") {
        int index = 0;
        parseInt(c.args[0], index);
        if (!SwipeCar(engine, index, c.args[1], err)) return false;
        // Only swipe-car and solve count swipes; a plain drag is not counted even if it moves a
        // car.
        CountSwipe();
        return true;
    } else if (c.name == "await") {
        return Await(engine, c.args[0], f(1), err);
    } else if (c.name == "state") {
        // The swipe count belongs to the runner, not to the game, so the line is parsed again to
        // add it. State lines inside error messages do not carry it.
        nlohmann::json state = nlohmann::json::parse(StateLine());
        state["swipes"] = SwipesOnThisLevel();
        // The flush matters to a program that reads the output as the script runs: it gets the
        // line at once.
        out << state.dump() << std::endl;
    } else if (c.name == "solve") {
        return Solve(engine, err);
    } else if (c.name == "screenshot") {
        if (!display_.screenshot) {
            err << "screenshot: there is no window to take it from (drop --headless; --offscreen "
                   "keeps it unseen)\n";
            return false;
        }
        return display_.screenshot(c.args[0]);
    }
    return true;
}

// Returns 0 when the script reaches its end or a quit, and 1 when the scene never gets ready or a
// command fails. The first failure ends the run, since later commands would act on a state the
// script did not expect.
int ScenarioRunner::Run(gridlock::Engine& engine, std::ostream& out, std::ostream& err) {
    // Commands start once the loading screen is gone, so that taps reach the game.
    bool loaded = false;
    const int handler = GameLoading::AddOnLoadingFinished([&loaded] { loaded = true; });
    for (int i = 0; i < kReadyTimeoutFrames && !(loaded && ready()); ++i)
        Step(engine);
    // The callback writes to a local variable of this method, so it must be removed before any
    // return; left in place, it would write to a variable that is gone.
    GameLoading::RemoveOnLoadingFinished(handler);
    if (!(loaded && ready())) {
        err << "scenario: the game scene did not become ready\n";
        return 1;
    }
    for (const Command& c : commands_) {
        // A request to quit is noticed only between commands, so a long wait runs to its end
        // first. It counts as success, like the quit command.
        if (c.name == "quit" || gridlock::Application::quitRequested()) return 0;
        if (!Execute(engine, c, out, err)) {
            err << "scenario: line " << c.line << " (" << c.name << ") failed\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace Kestrel
