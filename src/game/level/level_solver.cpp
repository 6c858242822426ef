// Sections: [Frontier] the open positions by bound and depth; [Search] the guided search
// for the fewest swipes or for any solution; [Explore] every reachable position and the
// dead ends among them; [Judge] the three-way verdict for levels with gates.

#include "game/level/level_solver.h"

#include <algorithm>
#include <limits>

#include "game/level/position_set.h"

namespace Kestrel {

namespace {

using Positions = SearchBoard::Positions;

// A move as the search stores it: car, towards its high end or not, and the gates it needs.
std::uint16_t encodeMove(int car, bool high, GateUse gates) {
    return static_cast<std::uint16_t>((car << 3) | (high ? 4 : 0) | static_cast<int>(gates));
}

LevelSolver::Move decodeMove(const SearchBoard& board, std::uint16_t code) {
    LevelSolver::Move move;
    move.car = code >> 3;
    const bool high = (code & 4) != 0;
    move.gates = static_cast<GateUse>(code & 3);
    // A column's low end is row 0, the far edge: up the screen.
    if (board.car(move.car).horizontal)
        move.direction = high ? BoardModel::Direction::PlusX : BoardModel::Direction::MinusX;
    else
        move.direction = high ? BoardModel::Direction::MinusZ : BoardModel::Direction::PlusZ;
    return move;
}

// [Frontier]
// Open positions in buckets by key (the bound on the whole solution, or the bound on what is
// left for a greedy search), the deepest first within a key: that dives straight down a
// board whose cars can all leave in turn instead of fanning out over the orders.
class Frontier {
  public:
    void Push(int key, int depth, std::uint32_t node) {
        if (key >= static_cast<int>(buckets_.size()))
            buckets_.resize(static_cast<std::size_t>(key) + 1);
        Bucket& b = buckets_[static_cast<std::size_t>(key)];
        if (depth >= static_cast<int>(b.byDepth.size()))
            b.byDepth.resize(static_cast<std::size_t>(depth) + 1);
        b.byDepth[static_cast<std::size_t>(depth)].push_back(node);
        b.top = std::max(b.top, depth);
        low_ = std::min(low_, key);
        ++count_;
    }
    bool Pop(int& depth, std::uint32_t& node) {
        for (; low_ < static_cast<int>(buckets_.size()); ++low_) {
            Bucket& b = buckets_[static_cast<std::size_t>(low_)];
            for (; b.top >= 0; --b.top) {
                auto& list = b.byDepth[static_cast<std::size_t>(b.top)];
                if (list.empty()) continue;
                node = list.back();
                list.pop_back();
                depth = b.top;
                --count_;
                return true;
            }
        }
        return false;
    }
    std::size_t Bytes() const { return count_ * sizeof(std::uint32_t); }

  private:
    struct Bucket {
        std::vector<std::vector<std::uint32_t>> byDepth;
        int top = -1;
    };
    std::vector<Bucket> buckets_;
    int low_ = std::numeric_limits<int>::max();
    std::size_t count_ = 0;
};

struct Node {
    std::uint32_t parent = 0;
    std::uint16_t move = 0;
    std::uint16_t depth = 0;
    std::uint16_t bound = 0;  // lower bound on the swipes left
    bool exact = false;       // the bound was worked out for this position, not inherited
    bool closed = false;
};

// [Search]
LevelSolver::Result search(const Level& level, GateRule rule, LevelSolver::Limits limits,
                           bool fewest) {
    using Verdict = LevelSolver::Verdict;
    LevelSolver::Result result;
    SearchBoard board(level, rule);
    if (!board.Supported()) return result;
    if (board.HasStuckCar()) {
        result.verdict = Verdict::NotSolvable;
        result.positions = 1;
        return result;
    }
    const int words = board.Words();
    PositionSet set(words);
    std::vector<Node> nodes;
    Frontier frontier;
    std::vector<std::uint64_t> key(static_cast<std::size_t>(words)),
        child(static_cast<std::size_t>(words));
    std::vector<std::int8_t> owner(static_cast<std::size_t>(board.Cells()));
    SearchBoard::Masks masks;

    Positions p = board.StartPositions();
    board.Pack(p, key.data());
    set.Insert(key.data());
    board.Fill(p, masks, owner.data());
    Node start;
    start.parent = std::numeric_limits<std::uint32_t>::max();
    start.bound = static_cast<std::uint16_t>(board.LowerBound(masks, p, owner.data()));
    nodes.push_back(start);
    frontier.Push(start.bound, 0, 0);

    auto bytes = [&] { return set.Bytes() + nodes.capacity() * sizeof(Node) + frontier.Bytes(); };
    auto finish = [&](Verdict verdict) {
        result.verdict = verdict;
        result.positions = set.Count();
        result.peakBytes = std::max(result.peakBytes, bytes());
        return result;
    };
    auto reconstruct = [&](std::uint32_t at, std::uint16_t last) {
        std::vector<LevelSolver::Move> moves{decodeMove(board, last)};
        for (; at != 0; at = nodes[at].parent)
            moves.push_back(decodeMove(board, nodes[at].move));
        std::reverse(moves.begin(), moves.end());
        result.solution.moves = std::move(moves);
    };
    if (start.bound == 0) return finish(Verdict::Solved);

    int depth = 0;
    std::uint32_t at = 0;
    while (frontier.Pop(depth, at)) {
        if (nodes[at].closed || depth != nodes[at].depth) continue;
        std::copy_n(set.At(at), words, key.data());
        board.Unpack(key.data(), p);
        board.Fill(p, masks, owner.data());
        // Most positions met are never searched: their bound is worked out only now, and
        // one that turns out higher than the one inherited goes back in its place.
        if (!nodes[at].exact) {
            nodes[at].exact = true;
            const auto bound = static_cast<std::uint16_t>(board.LowerBound(masks, p, owner.data()));
            if (bound > nodes[at].bound) {
                nodes[at].bound = bound;
                frontier.Push(fewest ? depth + bound : bound, depth, at);
                continue;
            }
        }
        nodes[at].closed = true;
        int left = 0;
        for (int i = 0; i < board.CarCount(); ++i)
            if (p[static_cast<std::size_t>(i)] != SearchBoard::kGone) ++left;
        for (int car = 0; car < board.CarCount(); ++car) {
            const int from = p[static_cast<std::size_t>(car)];
            if (from == SearchBoard::kGone) continue;
            for (bool high : {false, true}) {
                SearchBoard::Slide slides[2];
                const int n = board.Slides(masks, p, car, high, slides);
                for (int s = 0; s < n; ++s) {
                    const std::uint16_t code = encodeMove(car, high, slides[s].gates);
                    if (slides[s].to == SearchBoard::kGone && left == 1) {
                        // The bound of a board with one car is at least 1, so this is the
                        // fewest: nothing open could finish sooner.
                        reconstruct(at, code);
                        return finish(Verdict::Solved);
                    }
                    if (set.Count() >= limits.positions || bytes() >= limits.bytes)
                        return finish(Verdict::Undecided);
                    std::copy(key.begin(), key.end(), child.begin());
                    board.SetField(child.data(), car, slides[s].to);
                    const auto [index, added] = set.Insert(child.data());
                    const auto childDepth = static_cast<std::uint16_t>(depth + 1);
                    if (added) {
                        Node node;
                        node.parent = at;
                        node.move = code;
                        node.depth = childDepth;
                        // A swipe takes at most one off the fewest swipes left, so the
                        // parent's bound less one holds here too until this position's own
                        // is worked out; for a car that left (its way out was free, the
                        // locks stay as they were) it is this position's own.
                        node.bound = static_cast<std::uint16_t>(nodes[at].bound - 1);
                        node.exact = slides[s].to == SearchBoard::kGone;
                        nodes.push_back(node);
                        frontier.Push(fewest ? node.depth + node.bound : node.bound, node.depth,
                                      index);
                    } else if (fewest && childDepth < nodes[index].depth) {
                        // A shorter way to a position met before (closed or not: the bound
                        // is admissible, not always consistent, so a closed position may
                        // be met again sooner and must be searched again from there).
                        Node& node = nodes[index];
                        node.parent = at;
                        node.move = code;
                        node.depth = childDepth;
                        node.closed = false;
                        frontier.Push(node.depth + node.bound, node.depth, index);
                    }
                }
            }
        }
        result.peakBytes = std::max(result.peakBytes, bytes());
    }
    return finish(Verdict::NotSolvable);
}

}  // namespace

LevelSolver::Result LevelSolver::Solve(const Level& level, GateRule rule, Limits limits) {
    return search(level, rule, limits, true);
}

LevelSolver::Verdict LevelSolver::CanClear(const Level& level, GateRule rule, Limits limits) {
    return search(level, rule, limits, false).verdict;
}

// [Explore]
LevelSolver::Reach LevelSolver::Explore(const Level& level, GateRule rule, Limits limits) {
    Reach reach;
    SearchBoard board(level, rule);
    if (!board.Supported()) return reach;
    const int words = board.Words();
    PositionSet set(words);
    std::vector<std::uint32_t> edgeStart{0}, edgeTo;
    std::vector<std::uint64_t> key(static_cast<std::size_t>(words)),
        child(static_cast<std::size_t>(words));
    std::vector<std::int8_t> owner(static_cast<std::size_t>(board.Cells()));
    SearchBoard::Masks masks;
    Positions p = board.StartPositions();
    board.Pack(p, key.data());
    set.Insert(key.data());
    auto bytes = [&] {
        return set.Bytes() + (edgeStart.capacity() + edgeTo.capacity()) * sizeof(std::uint32_t);
    };
    reach.fewestCarsLeft = board.CarCount();
    // Positions are numbered in the order they are met, so walking the numbers is a
    // breadth-first walk.
    std::uint32_t goal = std::numeric_limits<std::uint32_t>::max();
    for (std::uint32_t at = 0; at < set.Count(); ++at) {
        std::copy_n(set.At(at), words, key.data());
        board.Unpack(key.data(), p);
        board.Fill(p, masks, owner.data());
        bool empty = true;
        int left = 0;
        for (int car = 0; car < board.CarCount(); ++car)
            if (p[static_cast<std::size_t>(car)] != SearchBoard::kGone) ++left;
        reach.fewestCarsLeft = std::min(reach.fewestCarsLeft, left);
        for (int car = 0; car < board.CarCount(); ++car) {
            if (p[static_cast<std::size_t>(car)] == SearchBoard::kGone) continue;
            empty = false;
            for (bool high : {false, true}) {
                SearchBoard::Slide slides[2];
                const int n = board.Slides(masks, p, car, high, slides);
                for (int s = 0; s < n; ++s) {
                    if (set.Count() >= limits.positions || bytes() >= limits.bytes) {
                        reach.positions = set.Count();
                        reach.peakBytes = bytes();
                        return reach;
                    }
                    std::copy(key.begin(), key.end(), child.begin());
                    board.SetField(child.data(), car, slides[s].to);
                    edgeTo.push_back(set.Insert(child.data()).first);
                }
            }
        }
        if (empty) goal = at;
        edgeStart.push_back(static_cast<std::uint32_t>(edgeTo.size()));
    }
    reach.complete = true;
    reach.positions = set.Count();
    // Walk the moves backwards from the empty board: whatever it reaches can be cleared.
    std::vector<std::uint32_t> inStart(set.Count() + 1, 0), from(edgeTo.size());
    for (std::uint32_t to : edgeTo)
        ++inStart[to + 1];
    for (std::size_t i = 1; i < inStart.size(); ++i)
        inStart[i] += inStart[i - 1];
    std::vector<std::uint32_t> fill(inStart.begin(), inStart.end() - 1);
    for (std::uint32_t at = 0; at < set.Count(); ++at)
        for (std::uint32_t e = edgeStart[at]; e < edgeStart[at + 1]; ++e)
            from[fill[edgeTo[e]]++] = at;
    std::vector<bool> clears(set.Count(), false);
    std::size_t cleared = 0;
    if (goal != std::numeric_limits<std::uint32_t>::max()) {
        std::vector<std::uint32_t> queue{goal};
        clears[goal] = true;
        while (!queue.empty()) {
            const std::uint32_t at = queue.back();
            queue.pop_back();
            ++cleared;
            for (std::uint32_t e = inStart[at]; e < inStart[at + 1]; ++e)
                if (!clears[from[e]]) {
                    clears[from[e]] = true;
                    queue.push_back(from[e]);
                }
        }
    }
    reach.deadEnds = set.Count() - cleared;
    reach.peakBytes =
        bytes() + (inStart.size() + from.size() + fill.size()) * sizeof(std::uint32_t);
    return reach;
}

int LevelSolver::LowerBound(const Level& level, GateRule rule) {
    SearchBoard board(level, rule);
    if (!board.Supported() || board.HasStuckCar()) return -1;
    const Positions p = board.StartPositions();
    SearchBoard::Masks masks;
    std::vector<std::int8_t> owner(static_cast<std::size_t>(board.Cells()));
    board.Fill(p, masks, owner.data());
    return board.LowerBound(masks, p, owner.data());
}

// [Judge]
LevelSolver::Judgement LevelSolver::Judge(const Level& level, Limits limits) {
    Judgement j;
    j.closed = Solve(level, GateRule::Closed, limits);
    j.hasGates = SearchBoard(level, GateRule::Closed).HasGates();
    j.timed = j.hasGates ? Solve(level, GateRule::Timed, limits) : j.closed;
    // Every swipe with the gates closed is also a timed swipe: a level the timed search
    // cannot clear cannot be cleared with the gates closed either.
    if (j.closed.verdict == Verdict::Solved)
        j.verdict = GateVerdict::SolvableWithGatesClosed;
    else if (j.timed.verdict == Verdict::NotSolvable)
        j.verdict = GateVerdict::NotSolvable;
    else if (j.timed.verdict == Verdict::Solved && j.closed.verdict == Verdict::NotSolvable)
        j.verdict = GateVerdict::SolvableOnlyThroughOpenGate;
    else
        j.verdict = GateVerdict::Undecided;
    return j;
}

const char* VerdictName(LevelSolver::GateVerdict verdict) {
    switch (verdict) {
        case LevelSolver::GateVerdict::SolvableWithGatesClosed:
            return "solvable with the gates closed";
        case LevelSolver::GateVerdict::SolvableOnlyThroughOpenGate:
            return "solvable only through an open gate";
        case LevelSolver::GateVerdict::NotSolvable:
            return "not solvable";
        case LevelSolver::GateVerdict::Undecided:
            return "undecided";
    }
    return "?";
}

}  // namespace Kestrel
