// The walls between the rooms of src/, checked on the sources themselves: every include goes
// down (or sideways within a layer) the include direction written in docs/design.md, the board
// reaches the game flow only through its door, an engine module's internal headers stay inside
// the module, and no code above the engine layer includes a system library's header.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = GRIDLOCK_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(std::string s) {
    const std::size_t first = s.find_first_not_of(" \t");
    const std::size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// "Include direction: app -> content -> {game, board} -> store -> ... -> platform." gives each
// room its layer, 0 at the top; the direction ends at the sentence's full stop.
std::map<std::string, int> LayersOf(const std::string& design) {
    std::map<std::string, int> layers;
    const std::string key = "Include direction:";
    const std::size_t at = design.find(key);
    if (at == std::string::npos) return layers;
    const std::size_t from = at + key.size();
    std::string chain = design.substr(from, design.find('.', from) - from);
    int layer = 0;
    for (std::size_t start = 0; start <= chain.size(); ++layer) {
        std::size_t arrow = chain.find("->", start);
        if (arrow == std::string::npos) arrow = chain.size();
        std::string step = Trim(chain.substr(start, arrow - start));
        if (!step.empty() && step.front() == '{' && step.back() == '}')
            step = step.substr(1, step.size() - 2);
        std::istringstream names(step);
        for (std::string name; std::getline(names, name, ',');)
            if (!Trim(name).empty()) layers[Trim(name)] = layer;
        start = arrow + 2;
    }
    return layers;
}

struct Include {
    fs::path file;  // relative to src/
    int line;
    std::string target;  // what is between the quotes or the angle brackets
    bool system;
};

// `#include "x"` or `#include <x>`, with any spaces around the '#'.
std::optional<std::pair<std::string, bool>> IncludeOf(const std::string& line) {
    std::string rest = Trim(line);
    if (rest.empty() || rest.front() != '#') return std::nullopt;
    rest = Trim(rest.substr(1));
    if (!rest.starts_with("include")) return std::nullopt;
    rest = Trim(rest.substr(7));
    if (rest.size() < 2 || (rest.front() != '"' && rest.front() != '<')) return std::nullopt;
    const std::size_t close = rest.find(rest.front() == '"' ? '"' : '>', 1);
    if (close == std::string::npos) return std::nullopt;
    return std::make_pair(rest.substr(1, close - 1), rest.front() == '<');
}

std::vector<Include> IncludesUnder(const fs::path& root) {
    std::vector<Include> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::istringstream lines(ReadFile(entry.path()));
        int number = 0;
        for (std::string text; std::getline(lines, text);) {
            ++number;
            if (auto inc = IncludeOf(text))
                found.push_back(
                    {fs::relative(entry.path(), root), number, inc->first, inc->second});
        }
    }
    return found;
}

std::string RoomOf(const fs::path& relative) {
    return relative.begin()->string();
}

// What the board may include of the game room: the level data, the physics layers, the cue
// calls, and the door to the game flow.
bool BoardMayInclude(const std::string& target) {
    return target.starts_with("game/level/") || target == "game/physics_layers.h" ||
           target == "game/game_audio_controller.h" || target == "game/board_link.h";
}

const char* const kSystemLibraries[] = {"SDL",         "epoxy/", "GL/",   "bt",      "Bullet",
                                        "LinearMath/", "AL/",    "curl/", "sqlite3", "spdlog/"};

// Every fault of the tree at `source`, one line each.
std::vector<std::string> Faults(const fs::path& source, const std::string& design) {
    std::vector<std::string> faults;
    const std::map<std::string, int> layers = LayersOf(design);
    if (layers.empty()) return {"docs/design.md has no \"Include direction:\" line"};
    for (const Include& inc : IncludesUnder(source)) {
        const std::string from = RoomOf(inc.file);
        const std::string where = inc.file.string() + ":" + std::to_string(inc.line) + " ";
        if (inc.system) {
            if (from == "platform") continue;
            for (const char* library : kSystemLibraries)
                if (inc.target.starts_with(library))
                    faults.push_back(where + "includes <" + inc.target +
                                     ">: only the engine layer wraps system libraries");
            continue;
        }
        const fs::path target(inc.target);
        const std::string to = RoomOf(target);
        if (!layers.contains(to)) continue;  // a file of the same folder, or not a room
        if (!layers.contains(from)) {
            faults.push_back(where + "is in " + from + ", a folder the include direction omits");
            continue;
        }
        if (layers.at(to) < layers.at(from))
            faults.push_back(where + "includes \"" + inc.target + "\": " + from + " is below " +
                             to + " in the include direction");
        if (from == "board" && to == "game" && !BoardMayInclude(inc.target))
            faults.push_back(where + "includes \"" + inc.target +
                             "\": the board reaches the game flow through game/board_link.h");
        // platform/<module>/internal/ is its module's own business.
        auto part = target.begin();
        if (to == "platform" && std::distance(target.begin(), target.end()) > 3 &&
            (++part, ++part, *part == "internal")) {
            auto module = inc.file.begin();
            ++module;
            const auto targetModule = std::next(target.begin());
            if (from != "platform" || *module != *targetModule)
                faults.push_back(where + "includes \"" + inc.target + "\": internal to platform/" +
                                 targetModule->string());
        }
    }
    return faults;
}

TEST(IncludeDirection, TheDesignPageGivesEveryFolderOfSrcALayer) {
    const std::map<std::string, int> layers = LayersOf(ReadFile(kSource / "../docs/design.md"));
    ASSERT_FALSE(layers.empty());
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource)) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(layers.contains(entry.path().filename().string()))
            << entry.path().filename() << " has no place in the include direction";
    }
    EXPECT_EQ(layers.at("game"), layers.at("board")) << "game and board are one layer";
    EXPECT_LT(layers.at("app"), layers.at("platform"));
}

TEST(IncludeDirection, EveryIncludeOfSrcFollowsIt) {
    const std::vector<std::string> faults =
        Faults(kSource, ReadFile(kSource / "../docs/design.md"));
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The check itself, on a small tree of its own: each kind of wrong include is found.
TEST(IncludeDirection, FindsEveryKindOfWrongInclude) {
    const fs::path tree =
        fs::temp_directory_path() / ("include-direction-" + std::to_string(::getpid()));
    fs::remove_all(tree);
    auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((tree / file).parent_path());
        std::ofstream(tree / file) << text;
    };
    write("platform/core/a.h", "#include \"platform/core/b.h\"\n");
    write("platform/physics/internal/w.h", "#include <btBulletDynamicsCommon.h>\n");
    write("platform/physics/body.cpp", "#include \"platform/physics/internal/w.h\"\n");
    write("tween/t.cpp", "#include \"game/game_controller.h\"\n");
    write("board/car.cpp",
          "#include \"game/level/level.h\"\n#include \"game/board_link.h\"\n"
          "#include \"game/level_controller.h\"\n");
    write("game/g.cpp", "#include \"board/car.h\"\n#include \"platform/physics/internal/w.h\"\n");
    write("store/s.cpp", "  #  include <SDL.h>\n");
    const std::string design =
        "Include direction: app -> {game, board} -> store -> tween -> platform.\n";
    const std::vector<std::string> faults = Faults(tree, design);
    fs::remove_all(tree);
    const std::set<std::string> expected = {
        "tween/t.cpp:1 includes \"game/game_controller.h\": tween is below game in the include "
        "direction",
        "board/car.cpp:3 includes \"game/level_controller.h\": the board reaches the game flow "
        "through game/board_link.h",
        "game/g.cpp:2 includes \"platform/physics/internal/w.h\": internal to platform/physics",
        "store/s.cpp:1 includes <SDL.h>: only the engine layer wraps system libraries",
    };
    EXPECT_EQ(std::set<std::string>(faults.begin(), faults.end()), expected);
}

}  // namespace
