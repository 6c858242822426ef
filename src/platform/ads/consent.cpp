/*
 * Moves a single consent state through two asynchronous steps. An update derives the status from a
 * setting and from any earlier answer; the form, presented only while the status is Required, then
 * records the answer. The query functions read that state without changing it, so they report
 * Unknown until an update has succeeded.
 */
#include "platform/ads/consent.h"

#include "platform/ads/ad_simulation.h"
#include "platform/io/settings.h"
#include "platform/net/reachability.h"

namespace gridlock::consent {

namespace {

constexpr double kUpdateSeconds = 0.2;

struct SdkState {
    Status status = Status::Unknown;
    bool answered = false;
    bool consented = false;
};

}  // namespace

void update(const RequestParameters&, Completion done) {
    AdSimulation::after(kUpdateSeconds, [done = std::move(done)] {
        SdkState& s = perEngine<SdkState>();
        // A failed update returns before touching the status, so the result of an earlier
        // successful update stays in force.
        if (Reachability::current() == Connectivity::NotReachable) {
            if (done) done(FormError{"The network is not reachable"});
            return;
        }
        if (!Settings::getBool("ads.consentRequired"))
            s.status = Status::NotRequired;
        else
            s.status = s.answered ? Status::Obtained : Status::Required;
        if (done) done(std::nullopt);
    });
}

Status status() {
    return perEngine<SdkState>().status;
}

bool isConsentFormAvailable() {
    const Status s = status();
    return s == Status::Required || s == Status::Obtained;
}

void loadAndShowConsentFormIfRequired(Completion done) {
    if (status() != Status::Required) {
        AdSimulation::after(0.0, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    // Two lambdas need the completion: the form's answer, or the failure below when the form could
    // not be presented.
    auto shared = std::make_shared<Completion>(std::move(done));
    const bool shown = AdSimulation::presentConsentForm([shared](bool consented) {
        SdkState& s = perEngine<SdkState>();
        s.answered = true;
        s.consented = consented;
        // Either answer leads to Obtained, which keeps the form from being presented again.
        s.status = Status::Obtained;
        if (*shared) (*shared)(std::nullopt);
    });
    if (!shown)
        AdSimulation::after(0.0, [shared] {
            if (*shared) (*shared)(FormError{"Another form or ad is on screen"});
        });
}

bool canRequestAds() {
    const Status s = status();
    return s == Status::NotRequired || s == Status::Obtained;
}

}  // namespace gridlock::consent
