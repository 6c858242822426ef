// One physics step of a busy board: 60 kinematic cars driving at 20 units per second on a
// 15 x 15 board, 200 coins falling and bouncing around it, and 4 road triggers, with the
// contact and trigger callbacks delivered. Counters report allocations per step, counted by
// a global operator new here and by Bullet's allocator hook.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"

namespace {

// Kept apart from the Bullet count. The Bullet hook calls malloc directly, so one of its requests
// is not also counted here.
std::atomic<long> g_news{0};
std::atomic<long> g_bulletAllocs{0};

void* countedAlloc(std::size_t size) {
    ++g_news;
    // A size of zero asks for one byte, because malloc(0) may return null and would then be
    // mistaken for running out of memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Returns null on failure instead of throwing, unlike countedAlloc. Its blocks come from malloc,
// so they must be released through bulletFree.
void* bulletAlloc(std::size_t size) {
    ++g_bulletAllocs;
    return std::malloc(size);
}
void bulletFree(void* p) {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return countedAlloc(size);
}
void* operator new[](std::size_t size) {
    return countedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace gridlock;

constexpr int kBoard = 15;
constexpr int kCars = 60;
constexpr int kCoins = 200;
constexpr float kCarSpeed = 20.f;
constexpr int kCoinLifeSteps = 125;  // each coin is thrown again after 2.5 s

// Counts what a car or coin is told, as the game's components would react.
class Listener : public Component {
  public:
    long contacts = 0;
    long triggers = 0;

  protected:
    void onContact(const Contact&) override { ++contacts; }
    void onTrigger(const Contact&) override { ++triggers; }
};

// One car on its lane. The start is the end of the lane where the distance along it is zero, and
// travelled is the total distance driven, which keeps growing and is folded back into the lane by
// step().
struct Car {
    Transform* transform;
    glm::vec3 start;
    glm::vec3 direction;
    float travelled;
};

struct Coin {
    Transform* transform;
    Body* body;
    // Steps since the last throw; throwCoin sets it back to zero.
    int age;
};

// Builds the scene once and advances it by fixed steps. The engine is declared before the world,
// so it is constructed first and destroyed last; the constructor body adds scene objects only
// after both exist.
class BusyBoard {
  public:
    BusyBoard() : engine_(std::make_unique<ExactClock>(0.02)), world_() {
        // A fixed seed gives the same sequence of draws for each board, which keeps runs
        // comparable. Adding or removing a draw shifts the values that follow it.
        Random::global().setSeed(7);
        SceneObject* floor = SceneObject::create("floor");
        floor->setTag("Floor");
        floor->transform().setPosition({kBoard * 0.5f, -0.5f, kBoard * 0.5f});
        floor->addComponent<BoxCollider>(glm::vec3(kBoard + 12.f, 1.f, kBoard + 12.f));

        // The road round the board: four trigger strips.
        const float c = kBoard * 0.5f;
        // Each row holds a position and then a collider size. With c at 7.5, the first strip is
        // centred at x = -1.5 and z = 7.5 with a size of 2 x 1 x 21.
        const glm::vec3 roads[4][2] = {{{-1.5f, 0.5f, c}, {2.f, 1.f, kBoard + 6.f}},
                                       {{kBoard + 1.5f, 0.5f, c}, {2.f, 1.f, kBoard + 6.f}},
                                       {{c, 0.5f, -1.5f}, {kBoard + 6.f, 1.f, 2.f}},
                                       {{c, 0.5f, kBoard + 1.5f}, {kBoard + 6.f, 1.f, 2.f}}};
        for (const auto& road : roads) {
            SceneObject* o = SceneObject::create("road");
            o->setTag("Road");
            o->transform().setPosition(road[0]);
            o->addComponent<BoxCollider>(road[1])->setTrigger(true);
        }

        // Cars drive up and down their lanes, half along x and half along z, and meet.
        for (int i = 0; i < kCars; ++i) {
            SceneObject* o = SceneObject::create("car");
            o->setLayer(8);
            bool alongX = i % 2 == 0;
            // Cars i and i + 1 of a pair get the same lane number, one along x and one along z.
            // The 30 pairs wrap round 15 lanes, so each lane in each direction has two cars: cars
            // 0 and 30 both drive along x at z = 0.5.
            float lane = 0.5f + static_cast<float>((i / 2) % kBoard);
            glm::vec3 start = alongX ? glm::vec3(0.5f, 0.35f, lane) : glm::vec3(lane, 0.35f, 0.5f);
            o->transform().setPosition(start);
            // The long side of the box follows the direction of travel, so no rotation is needed.
            o->addComponent<BoxCollider>(alongX ? glm::vec3(1.8f, 0.6f, 0.8f)
                                                : glm::vec3(0.8f, 0.6f, 1.8f));
            // Kinematic, because step() sets the position itself and forces must not move the car.
            o->addComponent<Body>()->setKinematic(true);
            o->addComponent<Listener>();
            // A random starting distance from 0 to 14 spreads out cars that share a lane.
            float offset = Random::global().range(0.f, static_cast<float>(kBoard - 1));
            cars_.push_back(
                {&o->transform(), start, alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), offset});
        }

        for (int i = 0; i < kCoins; ++i) {
            SceneObject* o = SceneObject::create("coin");
            auto* collider = o->addComponent<BoxCollider>(glm::vec3(0.5f, 0.08f, 0.5f));
            collider->setBounciness(0.4f);
            Body* body = o->addComponent<Body>();
            o->addComponent<ConstantForce>();
            o->addComponent<Listener>();
            coins_.push_back({&o->transform(), body, i * kCoinLifeSteps / kCoins});
            throwCoin(coins_.back(), i);
        }
    }

    void step() {
        const float dt = 0.02f;
        for (Car& car : cars_) {
            // Back and forth across the board.
            car.travelled += kCarSpeed * dt;
            float span = static_cast<float>(kBoard - 1);
            // Folds the distance into a there-and-back path with a period of 28, twice the span of
            // 14. A distance of 20 gives 28 - 20 = 8 on the way back, and 30 gives 2 on the way
            // out again, so the car turns at the ends without a jump.
            float along = std::fmod(car.travelled, 2.f * span);
            if (along > span) along = 2.f * span - along;
            car.transform->setPosition(car.start + car.direction * along);
        }
        for (std::size_t i = 0; i < coins_.size(); ++i)
            if (++coins_[i].age >= kCoinLifeSteps) throwCoin(coins_[i], static_cast<int>(i));
        // Cars and coins are placed before the simulation, so this step sees their new positions.
        // The callbacks follow it and are therefore part of the timed step.
        world_.simulate(dt);
        world_.dispatchCallbacks();
    }

  private:
    // Reuses the same object and body for each throw, so the number of coins stays fixed however
    // long the benchmark runs.
    void throwCoin(Coin& coin, int index) {
        Random& r = Random::global();
        float speed = 20.f + 20.f * r.value();
        float w = static_cast<float>(kBoard);
        glm::vec3 p;
        // The index picks the side, not a draw, so 50 of the 200 coins belong to each: low x, high
        // z, high x and low z in turn. Each strip is 5 units deep, for example x from 13 to 18 in
        // case 2, and reaches 3 units past the board.
        switch (index % 4) {
            case 0:
                p = {r.range(-3.f, 2.f), 0.f, r.range(-3.f, w + 3.f)};
                break;
            case 1:
                p = {r.range(-3.f, w + 3.f), 0.f, r.range(w - 2.f, w + 3.f)};
                break;
            case 2:
                p = {r.range(w - 2.f, w + 3.f), 0.f, r.range(-3.f, w + 3.f)};
                break;
            default:
                p = {r.range(-3.f, w + 3.f), 0.f, r.range(-3.f, 2.f)};
                break;
        }
        p.y = 8.f + 6.f * r.value();
        // Four independent draws do not make a unit quaternion, and only a unit quaternion is a
        // pure rotation, hence the normalising.
        coin.transform->setPositionAndRotation(
            p, glm::normalize(glm::quat(r.value(), r.value(), r.value(), r.value())));
        // Replaces the velocity left over from the previous fall.
        coin.body->setVelocity({0.f, -speed, 0.f});
        coin.age = 0;
    }

    Engine engine_;
    PhysicsWorld world_;
    std::vector<Car> cars_;
    std::vector<Coin> coins_;
};

void PhysicsStep(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    // Installed before the board is built, so that the memory Bullet takes for this world is
    // obtained and released through the same pair of functions.
    btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
    BusyBoard board;
    // 500 steps are 10 simulated seconds, or four coin lives of 125 steps.
    for (int i = 0; i < 500; ++i)  // reach the steady state: pools and lists have grown
        board.step();
    // The counters run for the whole program, so readings taken here exclude the setup, the
    // warm-up and any earlier run of this function.
    long news = g_news.load();
    long bulletAllocs = g_bulletAllocs.load();
    long steps = 0;
    for (auto _ : state) {
        board.step();
        ++steps;
    }
    // An average over the timed steps, so a fraction means that only some steps allocated.
    state.counters["allocs_per_step"] =
        static_cast<double>(g_news.load() - news) / static_cast<double>(steps);
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(g_bulletAllocs.load() - bulletAllocs) / static_cast<double>(steps);
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
