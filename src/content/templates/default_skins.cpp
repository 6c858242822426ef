/*
 * Keeps one car skin and one environment skin and hands them out directly, in lists, or through
 * the provider given to SelectedSkins. Each skin is built on its first request and lives until the
 * program ends, so the pointers stay valid.
 */
#include "content/templates/default_skins.h"

#include "content/templates/car_templates.h"
#include "content/templates/environment_template.h"
#include "content/templates/obstacle_templates.h"
#include "game/level/skin_templates.h"

namespace Kestrel::Content {

// The template's own builder does nothing: what matters is the attached data, which carries the
// car templates.
const gridlock::Template& DefaultCarSkin() {
    static const gridlock::Template skin = [] {
        gridlock::Template t("Default Cars", [](gridlock::SceneObject&) {});
        t.withData(CarProductBehavior{DefaultCarTemplates()});
        return t;
    }();
    return skin;
}

const gridlock::Template& DefaultEnvironmentSkin() {
    static const gridlock::Template skin = [] {
        gridlock::Template t = EnvironmentTemplate();
        t.withData(EnvironmentProductBehavior{DefaultObstacleTemplates()});
        return t;
    }();
    return skin;
}

std::vector<const gridlock::Template*> CarSkins() {
    return {&DefaultCarSkin()};
}

std::vector<const gridlock::Template*> EnvironmentSkins() {
    return {&DefaultEnvironmentSkin()};
}

void InstallDefaultSkins() {
    // Any tab other than Cars gets the environment skin.
    SelectedSkins::SetProvider([](SelectedSkins::Tab tab) -> const gridlock::Template* {
        return tab == SelectedSkins::Tab::Cars ? &DefaultCarSkin() : &DefaultEnvironmentSkin();
    });
}

}  // namespace Kestrel::Content
