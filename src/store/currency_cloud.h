#pragma once
// The flying-currency effect of the interface: a cloud of icons bursts out of one rectangle,
// drifts apart, and flies into another; the target pulses as each icon arrives. Several
// named kinds (icon template, sounds, burst radius), each with a pool of its icons. The
// record belongs to the page registry (UIController::currencyCloud), which initialises it
// with the pages; it is used through the static operations. Every tween runs on unscaled
// time.
//
// A new cloud of a kind takes back every icon of the last one and kills its tweens, so an
// older cloud never moves, or reports the arrival of, an icon the newer one uses.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/pools/pool.h"
#include "framework/ui/currency_cloud_link.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/text.h"
#include "tween/tween_case.h"
#include "tween/tween_types.h"

namespace Kestrel {

class CurrencyCloud final : public CurrencyCloudLink {
  public:
    class FloatingCloudCase {
      public:
        std::string name;
        gridlock::Template template_;               // one flying icon: a rect node with an image
        gridlock::AudioClip::Ptr appearAudioClip;   // optional
        gridlock::AudioClip::Ptr collectAudioClip;  // optional
        float cloudRadius = 100.f;

        const std::string& Name() const { return name; }
        const gridlock::Template& Template() const { return template_; }
        const gridlock::AudioClip::Ptr& AppearAudioClip() const { return appearAudioClip; }
        const gridlock::AudioClip::Ptr& CollectAudioClip() const { return collectAudioClip; }
        float CloudRadius() const { return cloudRadius; }
        Kestrel::Pool* Pool() const { return pool.get(); }

        void Init();

      private:
        friend class CurrencyCloud;
        std::shared_ptr<Kestrel::Pool> pool;
        std::vector<TweenCasePtr> running;  // of the last cloud, killed by the next one
    };

    std::vector<FloatingCloudCase> floatingCloudCases;
    gridlock::Ref<gridlock::Text> floatingText;

    void Initialise() override;

    static int StringToHash(const std::string& cloudName);
    static void SpawnCurrency(const std::string& key, gridlock::RectNode& sourceRect,
                              gridlock::RectNode& targetRect, int elementsAmount,
                              const std::string& text, SimpleCallback onCurrencyHittedTarget = {});
    static void SpawnCurrency(int hash, gridlock::RectNode& sourceRect,
                              gridlock::RectNode& targetRect, int elementsAmount,
                              const std::string& text, SimpleCallback onCurrencyHittedTarget = {});
    static void FloatingText(const std::string& text, gridlock::RectNode& targetRect,
                             glm::vec3 position, float fontSize);

    // Told of every clip the clouds play, with its volume and pitch, as it is played (by the
    // audio controller). Tests install it to hear the clouds; empty otherwise.
    using ClipListener =
        std::function<void(const gridlock::AudioClip& clip, float volume, float pitch)>;
    static ClipListener clipListener;

    static CurrencyCloud* Instance() { return currencyCloud; }
    // Forgets the class-wide state, as a new engine does (see engine_lifetime.h).
    static void WipeStatics();

  private:
    static void PlayClip(const gridlock::AudioClip::Ptr& clip, float pitch);
    static void ShowText(const std::string& text, gridlock::RectNode& targetRect,
                         glm::vec3 position, float fadeTime);

    static CurrencyCloud* currencyCloud;
    static std::unordered_map<int, FloatingCloudCase*> floatingCloudCasesLink;
};

}  // namespace Kestrel
