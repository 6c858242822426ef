/*
 * Runs the simulated networks on one global state: a queue of timed callbacks, the cached network
 * settings and a random source. Scheduling adds to the queue and makes sure a host object exists;
 * the host's component takes out whatever is due each frame and runs it. Loads are built on the
 * same queue, with their outcome decided once the latency has passed. A reset replaces the whole
 * state and raises the generation, by which a running batch and the per-engine states notice that
 * they are out of date.
 */
#include "platform/ads/ad_simulation.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/io/settings.h"
#include "platform/net/reachability.h"

namespace gridlock {

namespace {

constexpr std::uint64_t kFillSeed = 0x5eed0fad5;

// order counts up with each scheduled callback and settles which of two with the same due time
// runs first.
struct Pending {
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> run;
};

struct State {
    std::optional<AdNetworkBehaviours> behaviours;
    std::vector<Pending> pending;
    std::uint64_t nextOrder = 0;
    std::optional<Random> fills;
    Ref<SceneObject> host;
};

State g_state;
int g_generation = 0;
bool g_closesByItself = true;

// The stand-ins' state goes with the engine, also when no callback ever made a host.
const EngineLifetime::Wipe wipeWithTheEngine([] { AdSimulation::reset(); });

// Runs the timeline once a frame; its end (with the engine's) drops the stand-ins' state.
class AdSimulationHost final : public Component {
  public:
    int order() const override { return -1000; }

  protected:
    void onFrame() override { runDue(); }
    void onDestroyed() override { AdSimulation::reset(); }

  private:
    static void runDue() {
        const double now = Time::realtimeSinceStartup();
        // Most frames have nothing due: they allocate nothing.
        if (std::none_of(g_state.pending.begin(), g_state.pending.end(),
                         [now](const Pending& p) { return p.due <= now; }))
            return;
        // Due entries leave the queue before any of them runs, because a callback may schedule
        // more and so reallocate the vector. What it adds waits for a later frame, even with a
        // delay of 0.
        std::vector<Pending> due;
        // Entries still waiting move to the front. At time 2, due times 1, 3 and 1.5 leave 3 in
        // the queue and take out 1 and 1.5.
        auto split = std::stable_partition(g_state.pending.begin(), g_state.pending.end(),
                                           [now](const Pending& p) { return p.due > now; });
        std::move(split, g_state.pending.end(), std::back_inserter(due));
        g_state.pending.erase(split, g_state.pending.end());
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        const int generation = g_generation;
        for (Pending& p : due) {
            if (generation != g_generation) return;  // a callback reset everything
            p.run();
        }
    }
};

// Without an engine no host is made, and the callback just stays queued; a later call to after()
// tries again.
void ensureHost() {
    if (g_state.host || !Engine::exists()) return;
    SceneObject* host = SceneObject::create("[Ad Networks]");
    host->addComponent<AdSimulationHost>();
    Engine::current().keepAcrossLoads(*host);
    g_state.host = host;
}

}  // namespace

// The result is cached with its faults, so they are logged once until the next reset. The
// reference points into the global state and must not be kept across a reset.
const AdNetworkBehaviour& AdSimulation::behaviour(AdNetwork network) {
    if (!g_state.behaviours) {
        std::vector<std::string> errors;
        AdNetworkBehaviours read =
            readAdNetworkBehaviours(Settings::getObject("ads.networks"), errors);
        for (int i = 0; i < kAdNetworkCount; ++i) {
            const auto n = static_cast<AdNetwork>(i);
            for (std::string_view key : adIdentifierSettings(n)) {
                if (!Settings::getString(key).empty()) continue;
                const std::string reason = "setting " + std::string(key) + " is empty";
                errors.push_back(reason + "; " + adNetworkTitle(n) + " never fills");
                AdNetworkBehaviour& b = read[static_cast<std::size_t>(i)];
                // A fault found in the network's own settings stays as the reason; an empty
                // identifier is then only added to the errors.
                if (!b.neverFills) {
                    b.neverFills = true;
                    b.neverFillsReason = reason;
                }
            }
        }
        for (const std::string& error : errors)
            Log::error("[Ads]: " + error);
        g_state.behaviours = read;
    }
    return (*g_state.behaviours)[static_cast<std::size_t>(network)];
}

void AdSimulation::after(double realSeconds, std::function<void()> callback) {
    ensureHost();
    // A negative delay counts as 0.
    g_state.pending.push_back({Time::realtimeSinceStartup() + std::max(0.0, realSeconds),
                               g_state.nextOrder++, std::move(callback)});
}

// Reachability is checked when the latency has run out, not when the load starts. An unreachable
// or never-filling network fails before a random number is drawn.
void AdSimulation::load(AdNetwork network, std::function<void(bool, std::string)> done) {
    const AdNetworkBehaviour& b = behaviour(network);
    after(b.latencySeconds, [network, done = std::move(done)] {
        const AdNetworkBehaviour& now = behaviour(network);
        if (Reachability::current() == Connectivity::NotReachable) {
            done(false, "The network is not reachable");
            return;
        }
        if (now.neverFills) {
            done(false, "No fill (" + now.neverFillsReason + ")");
            return;
        }
        // A source of its own: the game's random sequence is the same with or without ads.
        if (!g_state.fills) g_state.fills.emplace(kFillSeed);
        // A fill of 1 always fills, 0 never; a draw is made either way, so that one network's
        // settings do not shift another's sequence.
        const float draw = g_state.fills->value();
        // With a fill of 0.3, a draw of 0.25 fills and one of 0.3 does not.
        if (now.fill >= 1.f || draw < now.fill)
            done(true, {});
        else
            done(false, "No fill");
    });
}

bool AdSimulation::closesByItself() {
    return g_closesByItself;
}

void AdSimulation::setClosesByItself(bool on) {
    g_closesByItself = on;
}

// g_closesByItself lies outside State, so the chosen closing mode survives a reset.
void AdSimulation::reset() {
    g_state = State{};
    ++g_generation;
}

int AdSimulation::generation() {
    return g_generation;
}

}  // namespace gridlock
