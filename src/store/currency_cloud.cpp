/*
 * Plays the effect of currency icons bursting out of one interface node and flying into another,
 * with sounds and a floating text. Initialise registers the configured clouds by name hash and
 * builds their pools; SpawnCurrency then looks a cloud up, stops its previous run and starts a
 * chain of tweens per icon: fade in and drift apart, then shrink and fly to the target. The icons
 * of one spawn share a small state, which limits the arrival callback to one call and raises the
 * pitch. The text uses a single label shared by all clouds.
 */
#include "store/currency_cloud.h"

#include <cmath>
#include <numbers>

#include "framework/audio/audio_controller.h"
#include "framework/pools/pool_settings.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

CurrencyCloud* CurrencyCloud::currencyCloud = nullptr;
// Points at the elements of floatingCloudCases, so these must stay in place while the table is in
// use.
std::unordered_map<int, CurrencyCloud::FloatingCloudCase*> CurrencyCloud::floatingCloudCasesLink;
CurrencyCloud::ClipListener CurrencyCloud::clipListener;

namespace {

constexpr int kPoolSize = 10;

// Shared by the icons of one cloud.
struct CloudState {
    // Set by the first icon to land; later ones then skip onArrived.
    bool arrived = false;
    // Goes up by 0.01 with each landing: 0.9, 0.91, 0.92 and so on.
    float pitch = 0.9f;
    SimpleCallback onArrived;
};

glm::vec2 randomInsideUnitCircle() {
    gridlock::Random& r = gridlock::Random::global();
    const float angle = r.range(0.f, 2.f * std::numbers::pi_v<float>);
    // The square root spreads the points evenly over the disc. Half the radius encloses a quarter
    // of the area, and a draw of 0.25 gives a radius of 0.5, so a quarter of the points land
    // there; without it they would crowd the centre.
    const float radius = std::sqrt(r.range(0.f, 1.f));
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace

void CurrencyCloud::FloatingCloudCase::Init() {
    pool = std::make_shared<Kestrel::Pool>(
        PoolSettings("FloatingCloud_" + name, template_, kPoolSize, true));
    pool->Initialize();
}

void CurrencyCloud::WipeStatics() {
    currencyCloud = nullptr;
    floatingCloudCasesLink.clear();
    clipListener = {};
}

void CurrencyCloud::Initialise() {
    currencyCloud = this;
    floatingCloudCasesLink.clear();
    for (FloatingCloudCase& c : floatingCloudCases) {
        const int key = StringToHash(c.name);
        // The first case of a name wins, and a skipped one gets no pool. Two different names with
        // the same hash would be treated as duplicates too.
        if (floatingCloudCasesLink.contains(key)) {
            gridlock::Log::error("Cloud " + c.name + " already registered!");
            continue;
        }
        c.Init();
        floatingCloudCasesLink[key] = &c;
    }
}

int CurrencyCloud::StringToHash(const std::string& cloudName) {
    // FNV-1a: the same for equal names in every run.
    std::uint32_t h = 2166136261u;
    // Read as unsigned so that bytes above 127 hash alike whether or not plain char is signed.
    for (unsigned char ch : cloudName) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The listener hears of the clip before it is played; a null clip is neither reported nor played.
void CurrencyCloud::PlayClip(const gridlock::AudioClip::Ptr& clip, float pitch) {
    if (!clip) return;
    if (clipListener) clipListener(*clip, 1.f, pitch);
    AudioController::PlaySound(clip, 1.f, pitch);
}

void CurrencyCloud::SpawnCurrency(const std::string& key, gridlock::RectNode& sourceRect,
                                  gridlock::RectNode& targetRect, int elementsAmount,
                                  const std::string& text, SimpleCallback onCurrencyHittedTarget) {
    SpawnCurrency(StringToHash(key), sourceRect, targetRect, elementsAmount, text,
                  std::move(onCurrencyHittedTarget));
}

void CurrencyCloud::SpawnCurrency(int hash, gridlock::RectNode& sourceRect,
                                  gridlock::RectNode& targetRect, int elementsAmount,
                                  const std::string& text, SimpleCallback onCurrencyHittedTarget) {
    auto found = floatingCloudCasesLink.find(hash);
    if (found == floatingCloudCasesLink.end()) {
        gridlock::Log::error("Cloud with hash " + std::to_string(hash) + " isn't registered!");
        return;
    }
    FloatingCloudCase& cloud = *found->second;
    // The old tweens are stopped before the icons go back to the pool, since they would otherwise
    // keep moving icons that this run hands out again.
    for (const TweenCasePtr& t : cloud.running)
        if (t) t->Kill();
    cloud.running.clear();
    cloud.pool->ReturnToPoolEverything(true);
    PlayClip(cloud.appearAudioClip, 1.f);

    const glm::vec3 start = sourceRect.transform().position();
    auto state = std::make_shared<CloudState>();
    state->onArrived = std::move(onCurrencyHittedTarget);
    // The target may be destroyed while icons are in flight, so the landing step tests this handle
    // before using it.
    gridlock::Ref<gridlock::RectNode> target(&targetRect);
    // The callbacks hold a bare pointer to the case, which must therefore outlive their tweens.
    FloatingCloudCase* owner = &cloud;

    // With an amount of zero or less no icon flies and the callback is not called, but the text is
    // still shown.
    for (int i = 0; i < elementsAmount; ++i) {
        gridlock::SceneObject* icon = cloud.pool->GetPooledObject(true);
        if (!icon) break;
        icon->transform().setParent(&targetRect.transform(), false);
        // Set after the parent, so the icon starts at the source's place although it is now a
        // child of the target.
        icon->transform().setPosition(start);
        icon->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // An icon that has flown before was left at scale 0.3, so its scale is reset here and its
        // alpha below.
        icon->transform().setLocalScale(glm::vec3(1.f));
        auto* node = icon->getComponent<gridlock::RectNode>();
        auto* image = icon->getComponent<gridlock::Image>();
        if (!node || !image) continue;
        image->setColor(gridlock::Color(1.f, 1.f, 1.f, 0.f));

        // Random drift lengths spread the landings out over time.
        const float drift = gridlock::Random::global().range(0.6f, 0.8f);
        cloud.running.push_back(TweenExtensions::DOFade(*image, 1.f, 0.2f, 0.f, true));
        // The scatter is measured from the anchored position under the target, so it has to be
        // read after the icon was placed at the start.
        const glm::vec2 to =
            node->anchoredPosition() + cloud.cloudRadius * randomInsideUnitCircle();
        gridlock::Ref<gridlock::SceneObject> member(icon);
        TweenCasePtr burst = TweenExtensions::DOAnchoredPosition(*node, to, drift, 0.f, true)
                                 ->SetEasing(Ease::Type::CubicOut);
        burst->OnComplete([owner, member, state, target] {
            if (!member) return;
            // Tweens started later also join running, so that the next spawn can stop an icon at
            // this stage as well.
            owner->running.push_back(TweenExtensions::DOScale(*member, 0.3f, 0.5f, 0.1f, true)
                                         ->SetEasing(Ease::Type::ExpoIn));
            TweenCasePtr fly =
                TweenExtensions::DOLocalMove(*member, glm::vec3(0.f), 0.5f, 0.1f, true)
                    ->SetEasing(Ease::Type::SineIn);
            owner->running.push_back(fly);
            fly->OnComplete([owner, member, state, target] {
                if (!state->arrived) {
                    state->arrived = true;
                    if (state->onArrived) state->onArrived();
                }
                PlayClip(owner->collectAudioClip, state->pitch);
                state->pitch += 0.01f;
                if (target) {
                    // The pulse stays out of running, so a new spawn does not stop it before it
                    // has shrunk back to 1.
                    gridlock::Ref<gridlock::RectNode> pulsed = target;
                    TweenExtensions::DOScale(*pulsed, 1.2f, 0.15f, 0.f, true)->OnComplete([pulsed] {
                        if (pulsed) TweenExtensions::DOScale(*pulsed, 1.f, 0.1f, 0.f, true);
                    });
                }
                // Hides the landed icon; the explicit return to the pool comes with the next
                // spawn.
                if (member) member->setActive(false);
            });
        });
        cloud.running.push_back(burst);
    }
    if (!text.empty()) ShowText(text, targetRect, start, 0.5f);
}

// There is one label, so a new text takes it over from the one before. It pops up from scale 0,
// then rises by 0.1 while fading out, and is switched off at the end.
void CurrencyCloud::ShowText(const std::string& text, gridlock::RectNode& targetRect,
                             glm::vec3 position, float fadeTime) {
    if (!currencyCloud || !currencyCloud->floatingText) return;
    gridlock::Text& label = *currencyCloud->floatingText;
    label.setText(text);
    label.object().setActive(true);
    label.transform().setParent(&targetRect.transform(), false);
    // Moves the label to the end of its new parent's children, which is why the parent is set
    // first.
    label.transform().setSiblingIndex(label.transform().parent()->childCount() - 1);
    label.transform().setPosition(position);
    label.transform().setLocalScale(glm::vec3(0.f));
    gridlock::Color c = label.color();
    // The previous text faded the label to 0, so it must be made opaque again.
    c.a = 1.f;
    label.setColor(c);
    gridlock::Ref<gridlock::Text> ref(&label);
    TweenExtensions::DOScale(label, 1.f, 0.3f, 0.f, true)
        ->SetEasing(Ease::Type::CubicOut)
        ->OnComplete([ref, position, fadeTime] {
            if (!ref) return;
            TweenExtensions::DOFade(*ref, 0.f, fadeTime, 0.f, true)->SetEasing(Ease::Type::ExpoIn);
            TweenExtensions::DOMove(*ref, position + glm::vec3(0.f, 0.1f, 0.f), fadeTime, 0.f, true)
                ->SetEasing(Ease::Type::QuadIn)
                ->OnComplete([ref] {
                    if (ref) ref->object().setActive(false);
                });
        });
}

void CurrencyCloud::FloatingText(const std::string& text, gridlock::RectNode& targetRect,
                                 glm::vec3 position, float fontSize) {
    // The label is checked here as well as in ShowText because its font size is set first.
    if (text.empty() || !currencyCloud || !currencyCloud->floatingText) return;
    currencyCloud->floatingText->setFontSize(fontSize);
    ShowText(text, targetRect, position, 1.2f);
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { CurrencyCloud::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
