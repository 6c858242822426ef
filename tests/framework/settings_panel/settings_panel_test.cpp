// The settings column: its layout, the settings button's four states and its ignored
// presses, the toggles and what they store, the link button, the three animation kinds, the
// frame's own show and hide, and the authored file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/audio/audio_rig.h"
#include "framework/settings_panel/settings_buttons.h"
#include "framework/settings_panel/settings_panel.h"
#include "framework/settings_panel/settings_panel_asset.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace Kestrel::audiotest {
namespace {

using gridlock::LogLevel;
using gridlock::SceneObject;

// The rect node is added before the button, so it is already on the object when the button
// component arrives. Only Kind has to be named in a call, as in
// MakeButton<SettingsLinkButton>("Link", *root).
template <class Kind>
Kind* MakeButton(const std::string& name, SceneObject& parent) {
    SceneObject* object = SceneObject::create(name, &parent.transform());
    object->addComponent<gridlock::RectNode>();
    return object->addComponent<Kind>();
}

// Holds the audio rig, a root object for buttons and panels, and a log capture. Time moves only
// when a test advances it through rig.h(), so the moments between two tweens can be checked
// exactly.
class SettingsColumn : public ::testing::Test {
  protected:
    SettingsColumn() { rig.Init(); }

    // A panel over these entries (null: an entry without a button), built as a scene would.
    SettingsPanel* Build(std::vector<SettingsButtonBase*> buttons,
                         std::shared_ptr<SettingsAnimation> animation = Scale()) {
        // The scope lasts until the function returns, so the component is added and all its fields
        // are filled in within it. Callers see the finished layout once Build has returned.
        gridlock::Engine::BuildScope scope;
        SceneObject* object = SceneObject::create("Panel", &root->transform());
        object->addComponent<gridlock::RectNode>();
        auto* panel = object->addComponent<SettingsPanel>();
        panel->settingsAnimation = std::move(animation);
        panel->mainRect.rect = object->getComponent<gridlock::RectNode>();
        // These three numbers give the places: the first shown button is at (80, 100) and each
        // further one 120 lower, at -20 and then -140.
        panel->xPanelPosition = 80.f;
        panel->yPanelPosition = 100.f;
        panel->elementSpace = 120.f;
        for (SettingsButtonBase* b : buttons)
            panel->settingsButtonsInfo.push_back({b});
        return panel;
    }
    // With these times the n-th button to move starts after 0.1 + 0.05 * (n - 1) s and ends 0.3 s
    // later: one button is done at 0.4 s, two at 0.45 s, three at 0.5 s. The waits in the tests
    // are chosen around these sums.
    static std::shared_ptr<SettingsAnimation> Scale() {
        auto a = std::make_shared<SettingsScaleAnimation>();
        a->initialDelay = 0.1f;
        a->elementDelay = 0.05f;
        a->elementMovementDuration = 0.3f;
        return a;
    }
    // Clicks heard so far: the players of the pool that play the button sound, and at what
    // volume.
    static std::vector<float> Clicks() {
        std::vector<float> volumes;
        for (const auto& p : AudioController::AudioSources())
            if (p && p->playing() && p->clip() == AudioController::Sounds().buttonSound)
                volumes.push_back(p->volume());
        return volumes;
    }

    // Members are built in this order and destroyed in reverse, so the rig is there before the
    // root object and outlasts the log capture. rig.Init() runs in the constructor's body, when
    // all three exist.
    AudioRig rig;
    SceneObject* root = SceneObject::create("Root");
    gridlock::LogCapture log;
};

TEST_F(SettingsColumn, ShownButtonsArePackedFromTheTopAndHiddenOnesGetNoPlace) {
    auto* sound = MakeButton<SettingsSoundToggleButton>("Sound", *root);
    auto* hiddenLink = MakeButton<SettingsLinkButton>("Hidden Link", *root);
    hiddenLink->isActive = false;
    auto* vibration = MakeButton<SettingsVibrationToggleButton>("Vibration", *root);
    auto* link = MakeButton<SettingsLinkButton>("Link", *root);
    SettingsPanel* panel = Build({sound, hiddenLink, nullptr, vibration, link});
    EXPECT_TRUE(log.contains(LogLevel::Info, "[Settings Panel]: Button reference is missing!"));
    // The list keeps one position per entry, so the hidden link and the missing button appear as
    // (0, 0) without using up a step. Vibration, the second shown button, therefore gets 100 - 120
    // = -20, and Link gets -140.
    EXPECT_EQ(panel->ButtonPositions(),
              (std::vector<glm::vec2>{{80, 100}, {0, 0}, {0, 0}, {80, -20}, {80, -140}}));
    // The index is the entry's place in the whole list, counting the hidden and the missing one,
    // and not its place among the shown buttons, which would be 1.
    EXPECT_EQ(vibration->index, 3);
    for (SettingsButtonBase* b :
         std::vector<SettingsButtonBase*>{sound, hiddenLink, vibration, link})
        EXPECT_FALSE(b->object().activeSelf()) << "every button starts hidden";

    panel->SettingsButton();
    // Three shown buttons need 0.5 s, so one second sees all of them in place.
    rig.h().seconds(1.0);
    EXPECT_TRUE(sound->object().activeSelf());
    EXPECT_TRUE(link->object().activeSelf());
    EXPECT_FALSE(hiddenLink->object().activeSelf()) << "never shown nor animated";
    EXPECT_EQ(link->RectTransform()->anchoredPosition(), glm::vec2(80, -140));
}

TEST_F(SettingsColumn, PressesWhileOpeningOrClosingAreIgnoredWithoutAClick) {
    auto* sound = MakeButton<SettingsSoundToggleButton>("Sound", *root);
    auto* vibration = MakeButton<SettingsVibrationToggleButton>("Vibration", *root);
    SettingsPanel* panel = Build({sound, vibration});
    panel->SettingsButton();
    EXPECT_TRUE(panel->IsActiveSettingsButton());
    EXPECT_TRUE(panel->IsAnimationActive());
    EXPECT_EQ(Clicks().size(), 1u);
    // A few frames in, the opening is still running, so the next press falls into the state that
    // ignores it.
    rig.h().frames(3);
    panel->SettingsButton();  // the second press of a quick double press
    EXPECT_TRUE(panel->IsActiveSettingsButton());
    // Still the one click of the first press: the ignored press made no sound.
    EXPECT_EQ(Clicks().size(), 1u);
    // Open once the last button's tween completed: 0.1 + 0.05 + 0.3 s.
    rig.h().seconds(0.5);
    EXPECT_FALSE(panel->IsAnimationActive());
    // Accepted, because the opening has ended; the active flag drops at once while the closing
    // animation still runs.
    panel->SettingsButton();
    EXPECT_FALSE(panel->IsActiveSettingsButton());
    EXPECT_TRUE(panel->IsAnimationActive()) << "closing";
    rig.h().seconds(0.5);
    EXPECT_FALSE(panel->IsAnimationActive()) << "closed";
    EXPECT_FALSE(sound->object().activeSelf());
    EXPECT_FALSE(vibration->object().activeSelf());
}

TEST_F(SettingsColumn, TheCloseIsReleasedByTheFirstShownButtonsTween) {
    auto* first = MakeButton<SettingsSoundToggleButton>("First", *root);
    auto* second = MakeButton<SettingsVibrationToggleButton>("Second", *root);
    SettingsPanel* panel = Build({first, second});
    panel->SettingsButton();
    rig.h().seconds(1.0);
    panel->SettingsButton();
    // The second goes first; the first starts 0.05 s later and ends 0.45 s after the press.
    rig.h().seconds(0.42);
    EXPECT_FALSE(second->object().activeSelf());
    EXPECT_TRUE(first->object().activeSelf());
    EXPECT_TRUE(panel->IsAnimationActive());
    // Brings the time to 0.48 s, past the end of the first button's tween at 0.45 s.
    rig.h().seconds(0.06);
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_FALSE(panel->IsAnimationActive());
}

TEST_F(SettingsColumn, WithNoShownButtonShowAndHideCallBackAfterTheInitialDelay) {
    auto* link = MakeButton<SettingsLinkButton>("Link", *root);
    link->isActive = false;
    SettingsPanel* panel = Build({link});
    panel->SettingsButton();
    // The initial delay is 0.1 s: at 0.08 s the panel still waits, and at 0.12 s it has been
    // released. With no button to animate, the delay alone must end the opening, or later presses
    // would stay ignored.
    rig.h().seconds(0.08);
    EXPECT_TRUE(panel->IsAnimationActive());
    rig.h().seconds(0.04);
    EXPECT_FALSE(panel->IsAnimationActive());
}

TEST_F(SettingsColumn, TurningTheSoundOffSilencesItsOwnClickAndOnAgainIsFullVolume) {
    auto* sound = MakeButton<SettingsSoundToggleButton>("Sound", *root);
    // The two textures are alike in size and format; the checks below tell them apart by pointer.
    auto on = std::make_shared<gridlock::Texture>(1, 1, gridlock::TextureFormat::Rgba8),
         off = std::make_shared<gridlock::Texture>(1, 1, gridlock::TextureFormat::Rgba8);
    auto* image = sound->object().addComponent<gridlock::Image>();
    sound->imageRef = image;
    sound->activeSprite = on;
    sound->disableSprite = off;
    SettingsPanel* panel = Build({sound});
    panel->SettingsButton();
    rig.h().seconds(1.0);
    EXPECT_EQ(image->texture(), on);
    // The volume is set before the click is played, so the click already has volume 0. The same 0
    // goes into the stored preference.
    sound->OnClick();
    EXPECT_EQ(image->texture(), off);
    EXPECT_FLOAT_EQ(AudioController::GetVolume(), 0.f);
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(PrefsSettings::Key::Volume), 0.f);
    ASSERT_FALSE(Clicks().empty());
    EXPECT_FLOAT_EQ(Clicks().back(), 0.f) << "the click of turning off is silent";
    // Lets the silent click finish, so that the exact list below holds only the click of turning
    // the sound on again.
    rig.h().seconds(1.0);
    sound->OnClick();
    EXPECT_EQ(image->texture(), on);
    EXPECT_FLOAT_EQ(AudioController::GetVolume(), 1.f);
    EXPECT_EQ(Clicks(), (std::vector<float>{1.f}));
}

TEST_F(SettingsColumn, TogglesStartFromTheStoredPreferences) {
    struct Case {
        float volume;
        bool vibration;
    };
    // The first case has both off. In the second, 0.3 shows that any volume other than zero counts
    // as on, not just full volume.
    for (const Case& c : {Case{0.f, false}, Case{0.3f, true}}) {
        // Set before the buttons are made, so that they find these values when they start.
        AudioController::SetVolume(c.volume);
        AudioController::SetVibrationState(c.vibration);
        auto* sound = MakeButton<SettingsSoundToggleButton>("Sound", *root);
        auto* vibration = MakeButton<SettingsVibrationToggleButton>("Vibration", *root);
        SettingsPanel* panel = Build({sound, vibration});
        panel->SettingsButton();
        rig.h().seconds(1.0);
        EXPECT_EQ(sound->isActive, c.volume != 0.f) << c.volume;
        EXPECT_EQ(vibration->isActive, c.vibration);
        vibration->OnClick();
        // The click must flip the state the toggle started from, which shows that its flag and the
        // controller's agree.
        EXPECT_EQ(AudioController::IsVibrationEnabled(), !c.vibration);
    }
}

TEST_F(SettingsColumn, TheLinkButtonRefusesWhatIsNotALinkAndStillClicks) {
    auto* link = MakeButton<SettingsLinkButton>("Link", *root);
    link->url = "javascript:alert(1)";
    // The panel is built to set up its button but never opened; OnClick is called directly.
    Build({link});
    link->OnClick();
    // Only the start of the message is compared, so whatever follows the quoted text may change.
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [](const auto& l) {
        return l.message.starts_with("[Device]: refused to open \"javascript:alert(1)\"");
    }));
    // The click belongs to the press itself and does not depend on the link being opened.
    EXPECT_EQ(Clicks().size(), 1u);
}

TEST_F(SettingsColumn, EachAnimationKindOpensToTheRestingPlaceAndClosesAgain) {
    auto position = std::make_shared<SettingsPositionAnimation>();
    // Moves the starting place sideways; one frame into the opening, x must still be above its
    // resting value of 80.
    position->offsetPosition = 300.f;
    auto fade = std::make_shared<SettingsFadeAnimation>();
    for (auto animation :
         std::vector<std::shared_ptr<SettingsAnimation>>{position, fade, Scale()}) {
        // Each pass makes new buttons and a new panel, so no state is carried from one animation
        // kind to the next.
        auto* a = MakeButton<SettingsSoundToggleButton>("A", *root);
        auto* b = MakeButton<SettingsVibrationToggleButton>("B", *root);
        SettingsPanel* panel = Build({a, b}, animation);
        if (animation == fade) {
            // The fade kind keeps one canvas group per button, in list order, so index 1 is B. It
            // must be transparent as soon as the panel is built, before the first press.
            ASSERT_EQ(fade->canvasGroups.size(), 2u);
            EXPECT_FLOAT_EQ(fade->canvasGroups[1]->alpha(), 0.f);
        }
        panel->SettingsButton();
        rig.h().frames(1);
        if (animation == position) {
            EXPECT_GT(a->RectTransform()->anchoredPosition().x, 80.f) << "comes in from the side";
        }
        rig.h().seconds(1.0);
        EXPECT_FALSE(panel->IsAnimationActive());
        EXPECT_EQ(b->RectTransform()->anchoredPosition(), glm::vec2(80, -20));
        // Checked for every kind: the position and fade animations must leave the scale at 1, and
        // the scale animation must have brought it back there.
        EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-5);
        if (animation == fade) {
            EXPECT_FLOAT_EQ(fade->canvasGroups[1]->alpha(), 1.f);
        }
        panel->SettingsButton();
        rig.h().seconds(1.0);
        EXPECT_FALSE(a->object().activeSelf());
        EXPECT_FALSE(b->object().activeSelf());
        EXPECT_FALSE(panel->IsAnimationActive());
    }
}

TEST_F(SettingsColumn, AnImmediateHideDeactivatesAtOnceButTheRunningSequenceStillEnds) {
    auto* a = MakeButton<SettingsSoundToggleButton>("A", *root);
    SettingsPanel* panel = Build({a});
    panel->SettingsButton();
    // The single button's tween runs from 0.1 to 0.4 s, so the hide falls in the middle of it.
    rig.h().seconds(0.2);
    panel->Hide(true);
    EXPECT_FALSE(panel->IsActiveSettingsButton());
    EXPECT_FALSE(a->object().activeSelf());
    // Hiding at once does not release the animation flag; the opening sequence still does that
    // when it reaches its end.
    EXPECT_TRUE(panel->IsAnimationActive());
    rig.h().seconds(1.0);
    EXPECT_FALSE(panel->IsAnimationActive());
}

TEST_F(SettingsColumn, TheFrameShowsOnceAndHidesOnlyAfterShowing) {
    // No buttons are needed, since this test is about the scale of the panel's own frame, separate
    // from opening and closing the column.
    SettingsPanel* panel = Build({});
    gridlock::Transform& frame = panel->transform();
    // Nothing has been shown yet, so even an immediate hide must leave the scale at 1.
    SettingsPanel::HidePanel(true);
    EXPECT_FALSE(SettingsPanel::IsPanelActive());
    EXPECT_FLOAT_EQ(frame.localScale().x, 1.f) << "nothing was hidden";
    SettingsPanel::ShowPanel(false);
    rig.h().seconds(0.2);
    SettingsPanel::ShowPanel(false);  // once only: the first scale-in goes on
    // Now 0.6 s after the first call but only 0.4 s after the second. The frame must have reached
    // full scale.
    rig.h().seconds(0.4);
    EXPECT_TRUE(SettingsPanel::IsPanelActive());
    EXPECT_NEAR(frame.localScale().x, 1.f, 1e-5);
    SettingsPanel::HidePanel(false);
    rig.h().seconds(0.6);
    EXPECT_FALSE(SettingsPanel::IsPanelActive());
    EXPECT_NEAR(frame.localScale().x, 0.f, 1e-5);
}

TEST(SettingsPanelAsset, ReadsEachKindAndNamesEachBadField) {
    auto scale = ParseSettingsPanelAsset(
        R"({"xPanelPosition": 1, "yPanelPosition": 2, "elementSpace": 3, "animation": {
            "kind": "SettingsPositionAnimation", "initialDelay": 0.1, "elementDelay": 0.2,
            "elementMovementDuration": 0.3, "offsetPosition": -50, "hideEasing": "SineIn"}})",
        "panel.json");
    ASSERT_TRUE(scale) << scale.error();
    // The "kind" text decides which class is created, so the cast checks the choice. The pointer
    // is borrowed from the parsed result, which keeps the object alive.
    auto* position = dynamic_cast<SettingsPositionAnimation*>(scale.value().animation.get());
    ASSERT_TRUE(position);
    EXPECT_FLOAT_EQ(position->offsetPosition, -50.f);
    // The file names no showEasing, so this is the default, while hideEasing comes from the text.
    EXPECT_EQ(position->showEasing, Ease::Type::BackOut);
    EXPECT_EQ(position->hideEasing, Ease::Type::SineIn);
    EXPECT_FLOAT_EQ(scale.value().elementSpace, 3.f);

    // Kept without its braces, so that each case can add its own animation object and close the
    // text.
    const std::string base = R"("xPanelPosition": 1, "yPanelPosition": 2, "elementSpace": 3)";
    struct Case {
        std::string animation;
        std::string error;
    };
    // The rows are an unknown kind, a missing duration, a negative delay, a field that belongs to
    // another kind, and an unknown curve. Zero is accepted for the delays in the other rows, so -1
    // fails only for being below 0.
    const Case cases[] = {
        {R"({"kind": "Spin"})", "panel.json: animation.kind: must be SettingsPositionAnimation"},
        {R"({"kind": "SettingsFadeAnimation", "initialDelay": 0, "elementDelay": 0})",
         "panel.json: animation.elementFadeDuration: is missing"},
        {R"({"kind": "SettingsScaleAnimation", "initialDelay": 0, "elementDelay": -1,
             "elementMovementDuration": 1})",
         "panel.json: animation.elementDelay: must be a number of seconds, 0 or more"},
        {R"({"kind": "SettingsScaleAnimation", "initialDelay": 0, "elementDelay": 0,
             "elementMovementDuration": 1, "offsetPosition": 4})",
         "panel.json: animation.offsetPosition: is not a field of SettingsScaleAnimation"},
        {R"({"kind": "SettingsFadeAnimation", "initialDelay": 0, "elementDelay": 0,
             "elementFadeDuration": 1, "showEasing": "Bouncy"})",
         "panel.json: animation.showEasing: must name an easing curve"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseSettingsPanelAsset("{" + base + ", \"animation\": " + c.animation + "}",
                                              "panel.json");
        ASSERT_FALSE(parsed) << c.animation;
        // Only the start is matched, because a message may go on, as with the list of allowed
        // kinds.
        EXPECT_THAT(parsed.error(), ::testing::StartsWith(c.error));
    }
    // Valid numbers alone are not enough: the animation object is required, and the top level must
    // be an object and not a list.
    EXPECT_FALSE(ParseSettingsPanelAsset("{" + base + "}", "panel.json"));
    EXPECT_FALSE(ParseSettingsPanelAsset("[]", "panel.json"));
}

}  // namespace
}  // namespace Kestrel::audiotest
