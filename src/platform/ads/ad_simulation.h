#pragma once
// What the desktop's ad SDK stand-ins share: the simulated networks' behaviour (read from the
// settings once per engine), a timeline of callbacks in real time, the one full-screen ad or
// form that can be on screen, and the bars banners show as.
//
// Every callback runs on the main thread, from the frame loop: a stand-in never calls back
// from inside the call that started the work. Scheduled callbacks die with the engine.
//
// Ads close by themselves after their duration in headless and scripted runs (the default);
// an interactive window leaves the close control to the player.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ads/ad_network.h"

namespace gridlock {

class SceneObject;
class Transform;

class AdSimulation {
  public:
    // The network's behaviour; the settings are read (and their faults logged) on first use.
    static const AdNetworkBehaviour& behaviour(AdNetwork network);

    // Runs `callback` once `realSeconds` of real time have passed, at the start of a frame.
    static void after(double realSeconds, std::function<void()> callback);

    // A load on the network: after its latency, `done(true, "")` when it fills, otherwise
    // `done(false, why)`. Offline loads fail too.
    static void load(AdNetwork network, std::function<void(bool filled, std::string error)> done);

    static bool closesByItself();
    static void setClosesByItself(bool on);

    // One full-screen ad, as the viewer meets it: the impression when it appears, its end when
    // its duration has run (the reward moment of most networks), its close, told whether the
    // end was reached first.
    struct FullScreenAd {
        AdNetwork network = AdNetwork::AdMob;
        std::string format;  // "Interstitial", "Rewarded", ...
        bool rewarded = false;
        std::function<void()> onImpression;
        std::function<void()> onEnd;
        std::function<void(bool watchedToEnd)> onClosed;
    };
    // Puts the ad on screen. False when another ad or form is on screen already.
    static bool present(FullScreenAd ad);
    static bool fullScreenShowing();

    // The consent form: a small dialog whose answer comes back through `done`. False when
    // something else is on screen.
    static bool presentConsentForm(std::function<void(bool consented)> done);

    // A banner's bar at the bottom of the screen, `points` wide (0: the whole width) and high,
    // under `parent` (a screen-space canvas), or under the stand-ins' own banner canvas.
    static SceneObject* makeBannerBar(AdNetwork network, const std::string& label, glm::vec2 points,
                                      Transform* parent = nullptr);

    // Drops every pending callback and forgets the settings; the stand-ins start afresh.
    // Runs by itself when the engine goes.
    static void reset();
    // Counts the resets: the stand-ins keep their state per generation (perEngine below).
    static int generation();
};

// A stand-in's state for the current generation: fresh after every reset.
template <class State>
State& perEngine() {
    static State state;
    static int generation = -1;
    if (generation != AdSimulation::generation()) {
        state = State{};
        generation = AdSimulation::generation();
    }
    return state;
}

}  // namespace gridlock
