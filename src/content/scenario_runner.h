#pragma once
// Plays a scenario file against the running game on the exact clock: one command per
// line, for tests and for anyone who wants to watch a level being played headless.
//
//   wait SECONDS                 let the game run
//   tap X Y                      a press and release at a screen point
//   drag X1 Y1 X2 Y2 SECONDS     a press, a drag over the time, a release
//   swipe-car INDEX DIRECTION    drag the car at that index of the board's car list
//                                (up, down, left or right on the screen)
//   state                        print one JSON line describing the game
//   solve                        play the current board's shortest solution
//   screenshot FILE              save what the window shows as a PNG (needs a window)
//   reward                       complete the waiting rewarded ad as a watched ad would (the
//                                desktop ad stand-in serves none); fails when none waits
//   quit                         stop (the end of the file stops too)
//
// Screen points are pixels from the lower-left corner. Blank lines and lines starting with
// '#' are skipped. Commands start once the game scene reports itself ready.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace gridlock {
class Engine;
}

namespace Kestrel {

class ScenarioRunner {
  public:
    // A parsed command, with the line it came from.
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
    };

    // Reads and checks the whole script first; false with a message naming the line when a
    // command is unknown or its arguments are wrong.
    bool Load(std::istream& script, std::string& error);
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
    void Drag(gridlock::Engine& engine, float x1, float y1, float x2, float y2, double seconds);
    bool SwipeCar(gridlock::Engine& engine, int index, const std::string& direction,
                  std::ostream& err);
    bool Solve(gridlock::Engine& engine, std::ostream& err);
    bool WaitUntilBoardSettles(gridlock::Engine& engine);

    std::vector<Command> commands_;
    Display display_;
};

}  // namespace Kestrel
