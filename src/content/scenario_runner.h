#pragma once
// Plays a scenario file against the running game on the exact clock: one command per
// line, for tests and for anyone who wants to watch a level being played headless.
//
//   wait SECONDS                 let the game run
//   tap X Y                      a press and release at a screen point
//   drag X1 Y1 X2 Y2 SECONDS     a press, a drag over the time, a release
//   swipe-car INDEX DIRECTION    drag the car at that index of the board's car list
//                                (up, down, left or right on the screen)
//   await CONDITION SECONDS      let the game run until the condition holds, failing when it
//                                does not within the time: win-buttons (the win panel's
//                                buttons are in), input (touches are taken), play, win or
//                                start (the stage), ad (a full-screen ad is on screen), no-ad
//                                (none is, and no ad is awaited)
//   state                        print one JSON line describing the game (stage, level, coins,
//                                cars, obstacles, the tutorial's step or -1, whether the
//                                settings column is open, the volume and vibration, the
//                                swipes this script played on the level now on the board, and
//                                "ads": per network and format the requests, loads, shows,
//                                completions and give-ups, whether each network shows a
//                                banner, whether the click blocker, a full-screen ad or the
//                                offline popup is up)
//   solve                        play the current board's shortest solution (a running
//                                tutorial's steps first), waiting for the gate a swipe
//                                needs up or down; fails when the board cannot be cleared
//                                or the search is undecided
//   screenshot FILE              save what the window shows as a PNG (needs a window)
//   quit                         stop (the end of the file stops too)
//
// Points are window pixels from the lower-left corner, as a player would click them: the
// same as screen points unless the window shows bars beside the game's screen (see Screen),
// and a press on a bar reaches nothing. The state line gives the frame count, the window's
// size and where the screen lies in it ("window": [w, h], "screen": [x, y, w, h]). Blank lines and
// lines starting with '#' are skipped. Commands start once the game scene reports itself ready.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/level_solver.h"

namespace gridlock {
class Engine;
}

namespace Kestrel {

class MovableController;

class ScenarioRunner {
  public:
    // A parsed command, with the line it came from.
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
    };

    // Longest wait, drag or await, in seconds of game time (a day): the runner counts frames in
    // an int.
    static constexpr double kMaxSeconds = 24 * 60 * 60;

    // Reads and checks the whole script first; false with a message naming the line when a
    // command is unknown or its arguments are wrong.
    bool Load(std::istream& script, std::string& error);
    const std::vector<Command>& Commands() const { return commands_; }
    // With a window: what each frame adds after the engine's frame (events, swap), and how a
    // screenshot is saved. Without one, frames are only stepped.
    struct Display {
        std::function<void()> afterFrame;
        std::function<bool(const std::string& file)> screenshot;
    };
    void SetDisplay(Display display);

    // Runs the commands, printing state lines to `out`. Returns the process exit code.
    int Run(gridlock::Engine& engine, std::ostream& out, std::ostream& err);

    // One JSON line describing the game now.
    static std::string StateLine();

  private:
    bool Execute(gridlock::Engine& engine, const Command& c, std::ostream& out, std::ostream& err);
    void Step(gridlock::Engine& engine);
    void Frames(gridlock::Engine& engine, int count);
    void Seconds(gridlock::Engine& engine, double seconds);
    // A press, a drag over the time, a release; screen points.
    void Drag(gridlock::Engine& engine, glm::vec2 from, glm::vec2 to, double seconds);
    bool SwipeCar(gridlock::Engine& engine, int index, const std::string& direction,
                  std::ostream& err);
    bool Solve(gridlock::Engine& engine, std::ostream& err);
    bool PlayTutorialSteps(gridlock::Engine& engine, std::ostream& err);
    bool WaitForGates(gridlock::Engine& engine, const MovableController& car,
                      const LevelSolver::Move& move);
    int SwipesOnThisLevel();
    void CountSwipe();
    bool WaitUntilBoardSettles(gridlock::Engine& engine);
    bool Await(gridlock::Engine& engine, const std::string& condition, double seconds,
               std::ostream& err);

    std::vector<Command> commands_;
    Display display_;
    int swipes_ = 0;
    int swipesLevel_ = -1;  // the level id the count belongs to
};

}  // namespace Kestrel
