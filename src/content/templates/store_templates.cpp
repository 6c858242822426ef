#include "content/templates/store_templates.h"

#include <map>

#include "content/models/car_model.h"
#include "content/models/model_parts.h"
#include "content/skins/car_skin_designs.h"
#include "content/skins/environment_skin_designs.h"
#include "content/store_page.h"
#include "content/templates/car_templates.h"
#include "content/templates/environment_template.h"
#include "content/templates/obstacle_templates.h"
#include "game/level/skin_templates.h"
#include "platform/core/camera.h"
#include "platform/ui/reference_scaler.h"
#include "store/store_preview_3d.h"

namespace Kestrel::Content {

using gridlock::SceneObject;

namespace {

gridlock::Template CarSkinTemplate(const Skins::CarSkinDesign& skin) {
    gridlock::Template t("Car Skin " + skin.name, [](SceneObject&) {});
    t.withData(CarProductBehavior{CarTemplates(skin)});
    return t;
}

// What the live preview turns: the skin's first car of each length side by side, models
// only (no body, collider or controller).
gridlock::Template CarShowcaseTemplate(const Skins::CarSkinDesign& skin) {
    return gridlock::Template("Car Showcase " + skin.name, [&skin](SceneObject& root) {
        float x = -0.62f * static_cast<float>(std::size(kCarKindLengths) - 1);
        int copy = 0;
        for (int length : kCarKindLengths) {
            SceneObject* slot =
                Models::addChild(root, "Car " + std::to_string(length), {x, 0.f, 0.f});
            Models::BuildCar(*slot, Models::SkinCarLook(skin, length, copy++));
            x += 1.24f;
        }
    });
}

gridlock::Template EnvironmentSkinTemplate(const Skins::EnvironmentSkinDesign& look) {
    gridlock::Template t = EnvironmentTemplate(look);
    t.withData(EnvironmentProductBehavior{ObstacleTemplates(look)});
    return t;
}

// The cars tab's preview renderer: a camera looking down at the turning stand from the
// front and a little above.
gridlock::Template CarPreviewRenderer() {
    return gridlock::Template(kCarPreviewRenderer, [](SceneObject& root) {
        auto* preview = root.addComponent<Store::StorePreview3D>();
        SceneObject* stand = Models::addChild(root, "Stand");
        SceneObject* eye =
            Models::addChild(root, "Preview Camera", {0.f, 3.f, 5.6f}, {24.f, 180.f, 0.f});
        auto* camera = eye->addComponent<gridlock::Camera>();
        camera->setFieldOfView(36.f);
        camera->setClipPlanes(0.3f, 30.f);
        camera->setBackgroundColor(gridlock::Color::hex(0xbfe9ff));
        camera->setDepth(-10);  // drawn before the screen
        camera->setAspect(kPreviewWidth / kPreviewHeight);
        preview->previewCamera = camera;
        preview->templateParent = stand;
        preview->viewportSize = glm::vec2(kPreviewWidth, kPreviewHeight) /
                                gridlock::ReferenceScaler::kDefaultResolution;
    });
}

const std::map<std::string, gridlock::Template>& Catalogue() {
    static const std::map<std::string, gridlock::Template> all = [] {
        std::map<std::string, gridlock::Template> m;
        for (const Skins::CarSkinDesign& skin : Skins::CarSkinDesigns()) {
            m.emplace("Car Skin " + skin.name, CarSkinTemplate(skin));
            m.emplace("Car Showcase " + skin.name, CarShowcaseTemplate(skin));
        }
        for (const Skins::EnvironmentSkinDesign& look : Skins::EnvironmentSkinDesigns())
            m.emplace("Environment " + look.name, EnvironmentSkinTemplate(look));
        m.emplace(kCarPreviewRenderer, CarPreviewRenderer());
        return m;
    }();
    return all;
}

}  // namespace

const gridlock::Template* StoreTemplate(const std::string& name) {
    const auto& all = Catalogue();
    auto it = all.find(name);
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace Kestrel::Content
