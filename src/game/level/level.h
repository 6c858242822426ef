#pragma once
// Authored level data: kinds of cars and obstacles, placed elements, levels, the database
// that holds them all, and the global tuning. Read-only at run time; placed elements and
// levels refer to kinds owned by the database.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/field_element.h"
#include "platform/core/template.h"

namespace Kestrel {

// A car kind.
class MovableObject {
  public:
    std::string name;  // authoring name, used by level files to refer to the kind
    int shopIndex = 0;
    FieldElement fieldElement;

    glm::ivec2 Size() const { return fieldElement.Size(); }
    // The template of this kind in the selected car skin, or null.
    const gridlock::Template* Template() const;
};

// An obstacle kind.
class Obstacle {
  public:
    std::string name;
    int shopIndex = 0;
    FieldElement fieldElement;
    // Its template runs a movement program that opens and closes its cells; the solver
    // never drives a car across them.
    bool moving = false;

    glm::ivec2 Size() const { return fieldElement.Size(); }
    const gridlock::Template* Template() const;
};

class ObstacleData {
  public:
    const Kestrel::Obstacle* element = nullptr;
    glm::ivec2 position{0, 0};
    int angle = 0;

    const Kestrel::Obstacle* Obstacle() const { return element; }
    glm::ivec2 Position() const { return position; }
    int Angle() const { return angle; }
};

class MovableObjectData {
  public:
    const Kestrel::MovableObject* element = nullptr;
    glm::ivec2 position{0, 0};
    int angle = 0;

    const Kestrel::MovableObject* MovableObject() const { return element; }
    glm::ivec2 Position() const { return position; }
    int Angle() const { return angle; }
};

class Level {
  public:
    std::string name;  // file it came from, for messages
    glm::ivec2 size{15, 15};
    std::vector<ObstacleData> obstacles;
    std::vector<MovableObjectData> movableObjects;

    glm::ivec2 Size() const { return size; }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    // index must lie in 0 .. ObstaclesCount() - 1.
    const ObstacleData& GetObstacle(int index) const {
        return obstacles.at(static_cast<std::size_t>(index));
    }
    const std::vector<MovableObjectData>& MovableObjects() const { return movableObjects; }
};

class LevelDatabase {
  public:
    std::vector<Level> levels;
    std::vector<Obstacle> obstacles;
    std::vector<MovableObject> movableObjects;

    int LevelsCount() const { return static_cast<int>(levels.size()); }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    int MovableObjectsCount() const { return static_cast<int>(movableObjects.size()); }
    // With fewer than 50 levels, the level at index; from 50 on, a random level 51..149
    // whatever the index (see the .cpp for databases shorter than 150).
    const Level* GetLevel(int index) const;
    const Obstacle* GetObstacle(int index) const;
    const MovableObject* GetMovableObject(int index) const;
};

}  // namespace Kestrel
