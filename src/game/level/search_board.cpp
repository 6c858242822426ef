#include "game/level/search_board.h"

#include <algorithm>
#include <bit>

#include "game/level/level_loader.h"

namespace Kestrel {

namespace {

std::uint32_t span(int from, int count) {
    return ((count >= 32 ? ~0u : ((1u << count) - 1u)) << from);
}

// Bits below `pos`, and bits from `end` on.
std::uint32_t below(int pos) {
    return (1u << pos) - 1u;
}
std::uint32_t from(int end) {
    return end >= 32 ? 0u : ~0u << end;
}

void mark(SearchBoard::Masks& m, glm::ivec2 c) {
    m.along[0][static_cast<std::size_t>(c.y)] |= 1u << c.x;
    m.along[1][static_cast<std::size_t>(c.x)] |= 1u << c.y;
}

}  // namespace

SearchBoard::SearchBoard(const Level& level, GateRule rule)
    : width_(level.size.x), height_(level.size.y), rule_(rule) {
    if (width_ < 1 || height_ < 1 || width_ > kMaxSide || height_ > kMaxSide ||
        level.movableObjects.size() > static_cast<std::size_t>(kMaxCars)) {
        supported_ = false;
        return;
    }
    auto inside = [&](glm::ivec2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    };
    for (const ObstacleData& o : level.obstacles) {
        if (!o.Obstacle()) continue;
        for (glm::ivec2 c : o.Obstacle()->fieldElement.GetGridCells(
                 o.position, LevelLoader::NormalisedAngle(o.angle)))
            if (inside(c)) mark(o.Obstacle()->moving ? gates_ : walls_, c);
        hasGates_ = hasGates_ || o.Obstacle()->moving;
    }
    int bit = 0;
    for (const MovableObjectData& m : level.movableObjects) {
        const int angle = LevelLoader::NormalisedAngle(m.angle);
        std::vector<glm::ivec2> cells =
            m.MovableObject()->fieldElement.GetGridCells(m.position, angle);
        if (cells.empty()) {
            supported_ = false;
            return;
        }
        glm::ivec2 lo = cells[0], hi = cells[0];
        for (glm::ivec2 c : cells) {
            if (!inside(c)) {
                supported_ = false;
                return;
            }
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        Car car;
        car.horizontal = angle % 180 != 0;
        car.line = car.horizontal ? lo.y : lo.x;
        car.width = car.horizontal ? hi.y - lo.y + 1 : hi.x - lo.x + 1;
        car.length = car.horizontal ? hi.x - lo.x + 1 : hi.y - lo.y + 1;
        car.start = car.horizontal ? lo.x : lo.y;
        const int side = car.horizontal ? width_ : height_;
        car.minPos = 0;
        car.maxPos = side - car.length;
        car.exitLow = car.exitHigh = true;
        for (int k = 0; k < car.width; ++k) {
            const std::uint32_t walls = Line(walls_, car, k);
            const std::uint32_t stops =
                walls | (rule == GateRule::Closed ? Line(gates_, car, k) : 0u);
            if (std::uint32_t low = walls & below(car.start))
                car.minPos = std::max(car.minPos, 32 - std::countl_zero(low));
            if (std::uint32_t high = walls & from(car.start + car.length))
                car.maxPos = std::min(car.maxPos, std::countr_zero(high) - car.length);
            if (stops & below(car.start)) car.exitLow = false;
            if (stops & from(car.start + car.length)) car.exitHigh = false;
        }
        // Values 0 (gone) and 1 + pos - minPos.
        car.bits = std::max(
            1,
            static_cast<int>(std::bit_width(static_cast<unsigned>(car.maxPos - car.minPos + 1))));
        if (bit % 64 + car.bits > 64) bit = (bit / 64 + 1) * 64;
        car.word = bit / 64;
        car.shift = bit % 64;
        bit += car.bits;
        cars_.push_back(car);
    }
    words_ = std::max(1, (bit + 63) / 64);
}

bool SearchBoard::HasStuckCar() const {
    return std::any_of(cars_.begin(), cars_.end(),
                       [](const Car& c) { return !c.exitLow && !c.exitHigh; });
}

SearchBoard::Positions SearchBoard::StartPositions() const {
    Positions p{};
    p.fill(kGone);
    for (int i = 0; i < CarCount(); ++i)
        p[static_cast<std::size_t>(i)] = car(i).start;
    return p;
}

void SearchBoard::SetField(std::uint64_t* words, int i, int pos) const {
    const Car& c = car(i);
    const std::uint64_t value = pos == kGone ? 0u : static_cast<std::uint64_t>(pos - c.minPos + 1);
    const std::uint64_t mask = (c.bits >= 64 ? ~0ull : ((1ull << c.bits) - 1u)) << c.shift;
    std::uint64_t& w = words[c.word];
    w = (w & ~mask) | (value << c.shift);
}

int SearchBoard::Field(const std::uint64_t* in, int i) const {
    const Car& c = car(i);
    const std::uint64_t value = (in[c.word] >> c.shift) & ((1ull << c.bits) - 1u);
    return value == 0 ? kGone : static_cast<int>(value) - 1 + c.minPos;
}

void SearchBoard::Pack(const Positions& p, std::uint64_t* out) const {
    std::fill(out, out + words_, 0u);
    for (int i = 0; i < CarCount(); ++i)
        SetField(out, i, p[static_cast<std::size_t>(i)]);
}

void SearchBoard::Unpack(const std::uint64_t* in, Positions& p) const {
    for (int i = 0; i < CarCount(); ++i)
        p[static_cast<std::size_t>(i)] = Field(in, i);
}

void SearchBoard::Place(int i, int pos, Masks& m, std::int8_t* owner, bool on) const {
    if (pos == kGone) return;
    const Car& c = car(i);
    const std::uint32_t run = span(pos, c.length);
    for (int k = 0; k < c.width; ++k) {
        const int line = c.line + k;
        std::uint32_t& along = m.along[c.horizontal ? 0 : 1][static_cast<std::size_t>(line)];
        along = on ? along | run : along & ~run;
        for (int a = pos; a < pos + c.length; ++a) {
            std::uint32_t& across = m.along[c.horizontal ? 1 : 0][static_cast<std::size_t>(a)];
            across = on ? across | (1u << line) : across & ~(1u << line);
            if (owner) {
                const int x = c.horizontal ? a : line, y = c.horizontal ? line : a;
                owner[y * width_ + x] = on ? static_cast<std::int8_t>(i) : std::int8_t{-1};
            }
        }
    }
}

void SearchBoard::Fill(const Positions& p, Masks& m, std::int8_t* owner) const {
    m = Masks{};
    std::fill(owner, owner + Cells(), std::int8_t{-1});
    for (int i = 0; i < CarCount(); ++i)
        Place(i, p[static_cast<std::size_t>(i)], m, owner, true);
}

int SearchBoard::SlideWith(const Masks& m, const Car& c, int pos, bool high, bool gatesUp) const {
    const int side = c.horizontal ? width_ : height_;
    int stop = high ? side : -1;
    for (int k = 0; k < c.width; ++k) {
        const std::uint32_t taken =
            Line(m, c, k) | Line(walls_, c, k) | (gatesUp ? Line(gates_, c, k) : 0u);
        if (high) {
            if (std::uint32_t ahead = taken & from(pos + c.length))
                stop = std::min(stop, std::countr_zero(ahead));
        } else if (std::uint32_t ahead = taken & below(pos)) {
            stop = std::max(stop, 31 - std::countl_zero(ahead));
        }
    }
    if (high) return stop == side ? kGone : stop - c.length;
    return stop == -1 ? kGone : stop + 1;
}

int SearchBoard::Slides(const Masks& m, const Positions& p, int i, bool high, Slide out[2]) const {
    const Car& c = car(i);
    const int pos = p[static_cast<std::size_t>(i)];
    const int up = SlideWith(m, c, pos, high, true);
    const int down = hasGates_ ? SlideWith(m, c, pos, high, false) : up;
    // Raised gates only add walls, so a swipe blocked with the gates down is blocked with
    // them up too.
    if (up == down) {
        if (up == pos) return 0;
        out[0] = {up, GateUse::Any};
        return 1;
    }
    if (rule_ == GateRule::Closed) {
        if (up == pos) return 0;
        out[0] = {up, GateUse::Closed};
        return 1;
    }
    int n = 0;
    if (up != pos) out[n++] = {up, GateUse::Closed};
    out[n++] = {down, GateUse::Open};
    return n;
}

int SearchBoard::LowerBound(const Masks& m, const Positions& p, const std::int8_t* owner) const {
    std::uint64_t present = 0;
    int left = 0;
    for (int i = 0; i < CarCount(); ++i)
        if (p[static_cast<std::size_t>(i)] != kGone) {
            present |= 1ull << i;
            ++left;
        }
    if (left == 0) return 0;

    // Let every car leave whose way out is free of cars, over and over: what stays is
    // locked. A lock can only open by a swipe of one of its own cars that does not take it
    // off the board, since every way out of each of its cars holds another of them.
    Masks work = m;
    auto clearOn = [&](const Car& c, int pos, bool high) {
        const std::uint32_t path = high ? from(pos + c.length) : below(pos);
        for (int k = 0; k < c.width; ++k)
            if (Line(work, c, k) & path) return false;
        return true;
    };
    std::uint64_t locked = present;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint64_t rest = locked; rest; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            const Car& c = car(i);
            const int pos = p[static_cast<std::size_t>(i)];
            if ((c.exitLow && clearOn(c, pos, false)) || (c.exitHigh && clearOn(c, pos, true))) {
                locked &= ~(1ull << i);
                Place(i, pos, work, nullptr, false);
                changed = true;
            }
        }
    }
    if (!locked) return left;

    // A lock is a set of locked cars in which every car has, on each side it could leave
    // by, another car of the set in its way. The first car of a lock to leave needs one in
    // its way to have moved, and that one cannot have left first: so each lock costs a
    // swipe aside by one of its own cars, and locks that share no car cost one each. Pack
    // them greedily: grow a lock from each car not yet used, taking on each side the nearest
    // car not used by an earlier lock. Each connected group of locked cars holds at least
    // one (its first start grows over unused cars only), so this never counts fewer than
    // the groups.
    // Grows a lock from a car over cars not in `used`; 0 when it cannot be closed.
    auto grow = [&](int start, std::uint64_t used) -> std::uint64_t {
        std::uint64_t lock = 1ull << start, grown = 0;
        while (lock & ~grown) {
            const int i = std::countr_zero(lock & ~grown);
            grown |= 1ull << i;
            const Car& c = car(i);
            const int pos = p[static_cast<std::size_t>(i)];
            for (int side = 0; side < 2; ++side) {
                if (!(side ? c.exitHigh : c.exitLow)) continue;
                const std::uint32_t path = side ? from(pos + c.length) : below(pos);
                int nearest = -1, nearestDistance = kMaxSide + 1;
                bool held = false;
                for (int k = 0; k < c.width && !held; ++k) {
                    for (std::uint32_t bits = Line(work, c, k) & path; bits; bits &= bits - 1) {
                        const int a = std::countr_zero(bits), line = c.line + k;
                        const int x = c.horizontal ? a : line, y = c.horizontal ? line : a;
                        const int j = owner[y * width_ + x];
                        if (lock & (1ull << j)) {
                            held = true;
                            break;
                        }
                        const int distance = side ? a - pos : pos - a;
                        if (!(used & (1ull << j)) && distance < nearestDistance) {
                            nearest = j;
                            nearestDistance = distance;
                        }
                    }
                }
                if (held) continue;
                if (nearest < 0) return 0;
                lock |= 1ull << nearest;
            }
        }
        return lock;
    };
    std::uint64_t used = 0;
    int locks = 0;
    for (std::uint64_t starts = locked; starts; starts &= starts - 1) {
        const int start = std::countr_zero(starts);
        if (used & (1ull << start)) continue;
        if (const std::uint64_t lock = grow(start, used)) {
            used |= lock;
            ++locks;
        }
    }
    return left + locks;
}

}  // namespace Kestrel
