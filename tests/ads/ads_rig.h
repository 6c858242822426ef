/*
 * Builds a fresh ad scene for one test and undoes the process-wide state when the test ends. The
 * constructor opens preferences and fixes settings before it creates the harness, then adds the
 * scene objects and runs one frame. Tests then advance time through the harness and read the
 * manager, the privacy button and the recorded bonuses.
 */
#pragma once
// The ad orchestrator alone on a headless engine, with its scene objects as the game builds
// them, a throw-away preference store, and the simulated networks chosen by the test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "content/ads_objects.h"
#include "platform/core/scene_object.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/render/application.h"
#include "platform/ui/ui.h"
#include "tasks/database_script.h"
#include "testkit/harness.h"

namespace adstest {

namespace fs = std::filesystem;

class AdsRig {
  public:
    // `networks`: the "ads.networks" object; settings the test needs are set before this.
    explicit AdsRig(const std::string& networks = "{}") {
        // mkdtemp writes the unique suffix into this string in place, so it must be a mutable
        // copy. A failure here is recorded without ending the constructor.
        std::string folder = (fs::temp_directory_path() / "gridlock-ads-XXXXXX").string();
        if (!::mkdtemp(folder.data())) ADD_FAILURE() << "no temporary folder";
        root_ = folder;
        EXPECT_TRUE(gridlock::Preferences::openInFolder(root_));
        // Only "auto" is replaced, so a test that chose "none" beforehand stays offline.
        if (gridlock::Settings::getString("network.reachability") == "auto")
            gridlock::Settings::set("network.reachability", "local");
        gridlock::Settings::set("ads.networks", gridlock::JsonValue::parse(networks).value());
        harness_ = std::make_unique<gridlock::testkit::Harness>();
        // The task-server link keeps the banner cycle's timer (no server answers here).
        gridlock::SceneObject::create("Task Link")->addComponent<DatabaseScript>();
        gridlock::Canvas* hud = gridlock::Canvas::create("HUD", gridlock::CanvasMode::ScreenSpace);
        gridlock::SceneObject* privacy = gridlock::SceneObject::create(
            Kestrel::Content::kAdPrivacyButtonName, &hud->transform());
        privacy->addComponent<gridlock::RectNode>();
        privacy->addComponent<gridlock::Image>();
        privacy->addComponent<Kestrel::Content::SettingsAdPrivacyButton>();
        privacyButton = privacy->addComponent<gridlock::Button>();
        ads = Kestrel::Content::BuildAdsManager(hud->transform());
        ads->bonusShower = [this](int coins, int raise) { bonuses.push_back({coins, raise}); };
        harness_->frames(1);
    }

    ~AdsRig() {
        // The harness goes first, while the preferences and settings it ran with are still in
        // place.
        harness_.reset();
        gridlock::Preferences::close();
        // Settings made for one rig end here, so a test building several rigs must set them again
        // before each.
        gridlock::Settings::resetToDefaults();
        gridlock::Application::reset();
        // This flag is static and an offline test leaves it true, which would carry over into the
        // next rig.
        AdsManager::ispause = false;
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    gridlock::testkit::Harness& h() { return *harness_; }
    void seconds(double s) { harness_->seconds(s); }
    template <class Pred>
    bool until(Pred pred, double limitSeconds) {
        // Counts 60 frames to a second, plus one: a limit of 0.5 gives 31 frames.
        return harness_->framesUntil(pred, static_cast<int>(limitSeconds * 60.0) + 1);
    }

    const AdCounts& counts(gridlock::AdNetwork network, AdFormat format) const {
        return ads->Counts(network, format);
    }

    AdsManager* ads = nullptr;
    gridlock::Button* privacyButton = nullptr;
    struct Bonus {
        int coins, raise;
    };
    std::vector<Bonus> bonuses;

  private:
    fs::path root_;
    std::unique_ptr<gridlock::testkit::Harness> harness_;
};

}  // namespace adstest
