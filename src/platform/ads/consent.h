#pragma once
// Stand-in of the consent SDK that goes with the mobile ads SDK: an update of the consent
// information, whether a consent form is available, the form itself (a small dialog), and
// whether ads may be requested. The setting "ads.consentRequired" says whether this device
// needs consent; an answer lasts for the run. Callbacks run on the main thread from the frame
// loop.

#include <functional>
#include <optional>
#include <string>

namespace gridlock::consent {

struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    std::string message;
};

enum class Status { Unknown, NotRequired, Required, Obtained };

using Completion = std::function<void(std::optional<FormError>)>;

// Asks for the consent information; fails when the network cannot be reached.
void update(const RequestParameters& parameters, Completion done);
Status status();
// A form exists for this device (known after an update).
bool isConsentFormAvailable();
// Shows the form when consent is required and not given yet; otherwise completes at once.
void loadAndShowConsentFormIfRequired(Completion done);
bool canRequestAds();

}  // namespace gridlock::consent
