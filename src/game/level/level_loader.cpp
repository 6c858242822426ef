/*
 * Turns the JSON level database and the level files it lists into a LevelDatabase, handed to the
 * caller only when no fault was found. LoadAll drives the work: kinds come first, because each
 * placed element is resolved by name to a pointer into the kind lists, then the listed levels
 * follow one by one. Faults travel two ways. A malformed file or field throws Failure, which
 * abandons the database or the level being read, while a well-formed element that cannot be placed
 * is added to a shared fault list and reading goes on.
 */
#include "game/level/level_loader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Kestrel {

namespace {

using nlohmann::json;

// 4u << 20 is 4,194,304 bytes; the message in readJson states this limit in words, so change both
// together.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Thrown inside this file only, to unwind to Load with the field that was wrong.
struct Failure {
    ContentError error;
};

[[noreturn]] void fail(const std::string& file, const std::string& field,
                       const std::string& reason) {
    // The inner braces fill ContentError in the order file, field, reason; the outer ones wrap it
    // in Failure.
    throw Failure{{file, field, reason}};
}

json readJson(const std::filesystem::path& assets, const std::string& relative) {
    std::filesystem::path path = assets / relative;
    std::error_code ec;
    // The error_code form reports a missing file through ec. The throwing form would raise a
    // filesystem error, which LoadAll does not catch. Checking the size here also keeps an
    // oversized file from being read into memory.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) fail(relative, "", "cannot read the file (" + ec.message() + ")");
    if (size > kMaxFileBytes) fail(relative, "", "the file is larger than 4 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(relative, "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        // Not only syntax errors: a number too large for a double is out_of_range.
        fail(relative, "", std::string("not valid JSON: ") + e.what());
    }
}

// The result refers into object, so the caller must keep that JSON value alive while using it.
const json& member(const std::string& file, const json& object, const std::string& path,
                   const char* key) {
    if (!object.is_object()) fail(file, path, "must be an object");
    // Uses find because operator[] on a const JSON object is undefined for a key that is not
    // there.
    auto it = object.find(key);
    if (it == object.end()) fail(file, path.empty() ? key : path + "." + key, "is missing");
    return *it;
}

// Builds the field path shown in messages: "movableObjects[2]" and "name" give
// "movableObjects[2].name"; at the root the key stands alone.
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

int readInt(const std::string& file, const json& v, const std::string& field) {
    // A value written as 1.0 is refused too, since the parser stores it as floating point.
    if (!v.is_number_integer()) fail(file, field, "must be a whole number");
    auto n = v.get<std::int64_t>();
    // Compared while still 64 bits wide, so 5000000000 is reported instead of being cut down by
    // the cast to int.
    if (n < -1000000 || n > 1000000) fail(file, field, "is out of range");
    return static_cast<int>(n);
}

float readFloat(const std::string& file, const json& v, const std::string& field) {
    if (!v.is_number()) fail(file, field, "must be a number");
    const double d = v.get<double>();
    // Converting a double beyond float's range is undefined, so 1e39 must stop here. The negated
    // comparison would also refuse a NaN, which fails every ordering test.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) fail(file, field, "is out of range");
    return static_cast<float>(d);
}

std::string readString(const std::string& file, const json& v, const std::string& field) {
    if (!v.is_string()) fail(file, field, "must be a text");
    return v.get<std::string>();
}

glm::ivec2 readPair(const std::string& file, const json& v, const std::string& field) {
    if (!v.is_array() || v.size() != 2) fail(file, field, "must be a pair [x, y]");
    // Braces evaluate left to right, so when both numbers are wrong the x fault is the one
    // reported.
    return {readInt(file, v[0], field + "[0]"), readInt(file, v[1], field + "[1]")};
}

// Reads the car or obstacle kinds in file order. The first fault throws, so a partly read list is
// never returned.
template <class Kind>
std::vector<Kind> readKinds(const std::string& file, const json& list, const std::string& field) {
    if (!list.is_array()) fail(file, field, "must be a list");
    std::vector<Kind> kinds;
    std::map<std::string, int> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        std::string at = field + "[" + std::to_string(i) + "]";
        Kind kind;
        kind.name = readString(file, member(file, k, at, "name"), join(at, "name"));
        if (kind.name.empty()) fail(file, join(at, "name"), "must not be empty");
        // Levels name kinds by text and findKind returns the first match, so a second kind of the
        // same name could never be placed.
        if (names.count(kind.name))
            fail(file, join(at, "name"), "\"" + kind.name + "\" is used twice");
        names[kind.name] = static_cast<int>(i);
        kind.shopIndex = readInt(file, member(file, k, at, "shopIndex"), join(at, "shopIndex"));
        if (kind.shopIndex < 0) fail(file, join(at, "shopIndex"), "must be 0 or more");
        glm::ivec2 size = readPair(file, member(file, k, at, "size"), join(at, "size"));
        if (size.x < 1 || size.y < 1 || size.x > 5 || size.y > 5)
            fail(file, join(at, "size"), "each side must be 1 to 5 cells");
        // The texture and both offsets may be left out, giving an empty name and 0, but one that
        // is present with the wrong type is still a fault.
        std::string texture =
            k.contains("texture") ? readString(file, k["texture"], join(at, "texture")) : "";
        float h = k.contains("horizontalOffset")
                      ? readFloat(file, k["horizontalOffset"], join(at, "horizontalOffset"))
                      : 0.f;
        float v = k.contains("verticalOffset")
                      ? readFloat(file, k["verticalOffset"], join(at, "verticalOffset"))
                      : 0.f;
        kind.fieldElement = FieldElement(texture, h, v, size);
        // Compiled in only for a Kind that has a moving member, which Obstacle has and
        // MovableObject has not. A "moving" key on a car kind is therefore ignored.
        if constexpr (requires { kind.moving; }) {
            if (k.contains("moving")) {
                if (!k["moving"].is_boolean())
                    fail(file, join(at, "moving"), "must be true or false");
                kind.moving = k["moving"].get<bool>();
            }
        }
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

template <class Kind>
const Kind* findKind(const std::vector<Kind>& kinds, const std::string& name) {
    // The address returned is that of the list's own entry; it stays valid only while the vector
    // neither grows nor is destroyed.
    for (const Kind& k : kinds)
        if (k.name == name) return &k;
    return nullptr;
}

// Faults of one level that do not stop reading it: each is recorded and the element is left
// off, so that one pass reports every fault of every level.
using Faults = std::vector<ContentError>;

// Reads one placed element and marks its cells on the board's occupancy grid; nothing when
// the element has a fault.
template <class Data, class Kind>
std::optional<Data> readPlaced(const std::string& file, const json& e, const std::string& at,
                               const std::vector<Kind>& kinds, glm::ivec2 boardSize,
                               std::vector<std::string>& occupant, const char* what,
                               Faults& faults) {
    Data d;
    // A missing or mistyped field throws from these reads and ends the whole level; the checks
    // further down cost only this element.
    std::string kindName = readString(file, member(file, e, at, "kind"), join(at, "kind"));
    d.element = findKind(kinds, kindName);
    d.position = readPair(file, member(file, e, at, "position"), join(at, "position"));
    d.angle = readInt(file, member(file, e, at, "angle"), join(at, "angle"));
    // Must come before GetGridCells is called through d.element, which is null for an unknown
    // kind.
    if (!d.element) {
        faults.push_back({file, join(at, "kind"),
                          std::string("no ") + what + " kind is named \"" + kindName + "\""});
        return std::nullopt;
    }
    if (!LevelLoader::IsLegalAngle(d.angle)) {
        faults.push_back(
            {file, join(at, "angle"),
             std::to_string(d.angle) + " is not one of 0, 90, 180, 270, -90, -180, -270"});
        return std::nullopt;
    }
    const std::vector<glm::ivec2> cells =
        d.element->fieldElement.GetGridCells(d.position, LevelLoader::NormalisedAngle(d.angle));
    for (glm::ivec2 c : cells) {
        // Has to precede the occupancy lookup: on a board 15 wide, cell (-1, 1) would give index
        // 14, which is really cell (14, 0).
        if (c.x < 0 || c.y < 0 || c.x >= boardSize.x || c.y >= boardSize.y) {
            faults.push_back({file, join(at, "position"),
                              "covers cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                  "), outside the " + std::to_string(boardSize.x) + " x " +
                                  std::to_string(boardSize.y) + " board"});
            return std::nullopt;
        }
        // The grid is stored row by row: on a board 15 wide, cell (3, 2) is entry 2 * 15 + 3 = 33.
        // An empty text means free, otherwise it holds the field path of the element there.
        const std::string& cell = occupant[static_cast<std::size_t>(c.y * boardSize.x + c.x)];
        if (!cell.empty()) {
            faults.push_back({file, at,
                              "cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                  ") is already taken by " + cell});
            return std::nullopt;
        }
    }
    // Cells are marked only after all of them passed, so a refused element blocks nothing for
    // those read later.
    for (glm::ivec2 c : cells)
        occupant[static_cast<std::size_t>(c.y * boardSize.x + c.x)] = at;
    return d;
}

// The level returned points into db's kind lists. It may lack refused elements, which does no harm
// because LoadAll discards everything once a fault is recorded.
Level readLevel(const std::filesystem::path& assets, const std::string& relative,
                const LevelDatabase& db, Faults& faults) {
    json root = readJson(assets, relative);
    Level level;
    level.name = relative;
    level.size = readPair(relative, member(relative, root, "", "size"), "size");
    // Checked before the grid is sized: a negative side would turn into a huge element count, and
    // the upper limit keeps the grid to 900 cells.
    if (level.size.x < 1 || level.size.y < 1 || level.size.x > LevelLoader::kMaxBoardSide ||
        level.size.y > LevelLoader::kMaxBoardSide)
        fail(relative, "size",
             "each side must be 1 to " + std::to_string(LevelLoader::kMaxBoardSide) + " cells");
    std::vector<std::string> occupant(static_cast<std::size_t>(level.size.x * level.size.y));

    const json& cars = member(relative, root, "", "movableObjects");
    if (!cars.is_array()) fail(relative, "movableObjects", "must be a list");
    if (cars.empty()) fail(relative, "movableObjects", "a level needs at least one car");
    // Cars and obstacles share one grid and cars go first, so where the two overlap the obstacle
    // is reported.
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (auto car = readPlaced<MovableObjectData>(
                relative, cars[i], "movableObjects[" + std::to_string(i) + "]", db.movableObjects,
                level.size, occupant, "car", faults))
            level.movableObjects.push_back(*car);

    // Unlike the cars, the obstacles key may be absent or its list empty.
    if (root.contains("obstacles")) {
        const json& obstacles = root["obstacles"];
        if (!obstacles.is_array()) fail(relative, "obstacles", "must be a list");
        for (std::size_t i = 0; i < obstacles.size(); ++i)
            if (auto obstacle = readPlaced<ObstacleData>(
                    relative, obstacles[i], "obstacles[" + std::to_string(i) + "]", db.obstacles,
                    level.size, occupant, "obstacle", faults))
                level.obstacles.push_back(*obstacle);
    }
    return level;
}

}  // namespace

bool LevelLoader::IsLegalAngle(int angle) {
    switch (angle) {
        case 0:
        case 90:
        case 180:
        case 270:
        case -90:
        case -180:
        case -270:
            return true;
        default:
            return false;
    }
}

int LevelLoader::NormalisedAngle(int angle) {
    // The remainder keeps the sign of the dividend, hence the added turn: -90 gives -90 + 360 =
    // 270, and 270 gives 630 % 360 = 270.
    return ((angle % 360) + 360) % 360;
}

std::optional<ContentError> LevelLoader::Load(const std::filesystem::path& assets,
                                              LevelDatabase& database) {
    // Reads every level even though one fault is returned. Faults follow the order of the levels
    // list, so the front one belongs to the earliest faulty level.
    std::vector<ContentError> faults = LoadAll(assets, database);
    if (faults.empty()) return std::nullopt;
    return faults.front();
}

std::vector<ContentError> LevelLoader::LoadAll(const std::filesystem::path& assets,
                                               LevelDatabase& database) {
    Faults faults;
    const std::string file = kDatabaseFile;
    // Built apart from the caller's database, which stays untouched until the final move.
    LevelDatabase db;
    json levels;
    try {
        json root = readJson(assets, file);
        db.movableObjects = readKinds<MovableObject>(file, member(file, root, "", "movableObjects"),
                                                     "movableObjects");
        db.obstacles = readKinds<Obstacle>(file, member(file, root, "", "obstacles"), "obstacles");
        if (db.movableObjects.empty())
            fail(file, "movableObjects", "at least one car kind is needed");
        // Copied out, because member returns a reference into root and root ends with this try
        // block.
        levels = member(file, root, "", "levels");
        if (!levels.is_array() || levels.empty())
            fail(file, "levels", "must be a non-empty list of level files");
    } catch (const Failure& f) {
        // Without a sound database file there are no kinds to resolve against, so no level is
        // read.
        return {f.error};
    }
    // The kinds must not move in memory once levels point at them.
    db.levels.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        try {
            std::string name = readString(file, levels[i], "levels[" + std::to_string(i) + "]");
            // Two dots in a row are refused anywhere, even in "a..b.json"; a subfolder such as
            // "easy/01.json" passes.
            if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/'))
                fail(file, "levels[" + std::to_string(i) + "]",
                     "must name a file inside the levels folder");
            db.levels.push_back(readLevel(assets, "levels/" + name, db, faults));
        } catch (const Failure& f) {
            // Caught per level, so the next one is still read; faults recorded earlier for this
            // level are kept.
            faults.push_back(f.error);
        }
    }
    // Must be a move: the vectors hand over their storage, so the pointers from placed elements to
    // kinds stay valid. A copy would leave them pointing into db, which dies on return.
    if (faults.empty()) database = std::move(db);
    return faults;
}

std::optional<std::string> LevelLoader::CountWarning(const LevelDatabase& database) {
    const int count = database.LevelsCount();
    // 50 and 149 warn, 49 and 150 do not. With 150 levels, all the indexes 51 to 149 that GetLevel
    // draws from exist.
    if (count < 50 || count >= 150) return std::nullopt;
    return "the database holds " + std::to_string(count) +
           " levels: from 50 on, every level is drawn at random, level 1 included; keep "
           "fewer than 50, or at least 150";
}

}  // namespace Kestrel
