// The walls between the rooms of src/, checked on the sources themselves: every include goes
// down (or sideways within a layer) the include direction written in docs/design.md, the board
// reaches the game flow only through its door, an engine module's internal headers stay inside
// the module, and no code above the engine layer includes a system library's header.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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

// "Include direction: app -> content -> {game, board} -> store -> ... -> platform." gives each
// room its layer, 0 at the top.
std::map<std::string, int> LayersOf(const std::string& design) {
    std::map<std::string, int> layers;
    const std::size_t at = design.find("Include direction:");
    if (at == std::string::npos) return layers;
    // The direction ends at the sentence's full stop.
    const std::string line = design.substr(at, design.find('.', at) - at);
    const std::regex step(R"(\{([^}]*)\}|([a-z_]+)(?=\s*(->|$)))");
    int layer = 0;
    for (std::sregex_iterator it(line.begin(), line.end(), step), end; it != end; ++it, ++layer) {
        std::string rooms = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        std::istringstream names(std::regex_replace(rooms, std::regex(","), " "));
        for (std::string name; names >> name;)
            layers[name] = layer;
    }
    return layers;
}

struct Include {
    fs::path file;  // relative to src/
    int line;
    std::string target;  // what is between the quotes or the angle brackets
    bool system;
};

std::vector<Include> IncludesUnder(const fs::path& root) {
    std::vector<Include> found;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::istringstream lines(ReadFile(entry.path()));
        int number = 0;
        for (std::string text; std::getline(lines, text);) {
            ++number;
            std::smatch m;
            if (std::regex_search(text, m, include))
                found.push_back({fs::relative(entry.path(), root), number, m[2], m[1] == "<"});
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
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource))
        if (entry.is_directory())
            EXPECT_TRUE(layers.contains(entry.path().filename().string()))
                << entry.path().filename() << " has no place in the include direction";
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
