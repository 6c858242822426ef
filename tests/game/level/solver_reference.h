#pragma once
// A plain breadth-first search over BoardModel, the board's rules as written for reading:
// slow, obviously right, and the yardstick the solver's guided search is held to.

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "game/level/board_model.h"

namespace Kestrel::testing_support {

// The fewest swipes with every gate closed, or nothing when the board cannot be cleared.
inline std::optional<int> ReferenceFewestSwipes(const Level& level) {
    using Key = std::vector<int>;
    BoardModel start(level);
    auto key = [](const BoardModel& b) {
        Key k;
        for (int i = 0; i < b.CarCount(); ++i) {
            k.push_back(-1);
            for (glm::ivec2 c : b.CarCells(i)) {
                k.push_back(c.x);
                k.push_back(c.y);
            }
        }
        return k;
    };
    std::map<Key, int> depth{{key(start), 0}};
    std::deque<BoardModel> queue{start};
    while (!queue.empty()) {
        BoardModel b = queue.front();
        queue.pop_front();
        const int d = depth[key(b)];
        if (b.Empty()) return d;
        for (int car = 0; car < b.CarCount(); ++car)
            for (BoardModel::Direction dir : b.Directions(car)) {
                BoardModel next = b;
                BoardModel::Outcome o = next.Swipe(car, dir, GateUse::Closed);
                if (o != BoardModel::Outcome::Moved && o != BoardModel::Outcome::Left) continue;
                if (depth.emplace(key(next), d + 1).second) queue.push_back(next);
            }
    }
    return std::nullopt;
}

}  // namespace Kestrel::testing_support
