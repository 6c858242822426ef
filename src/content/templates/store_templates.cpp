/*
 * Builds the named templates of the store once, in the constructor, and afterwards only hands out
 * pointers to them. The level database is first reduced to a list of car lengths by shop index,
 * and that one list shapes the car table and the showcase of each car skin. Names are the link
 * between the parts: the constructor stores a template under a prefix plus the design's name, and
 * the list methods rebuild the same string to find it again. A change to a prefix therefore has to
 * be made in both places.
 */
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

gridlock::Template CarSkinTemplate(const Skins::CarSkinDesign& skin,
                                   const std::vector<int>& lengths) {
    // The builder is empty because this template is a carrier of data: the car templates travel in
    // the attached behavior and no object tree is made.
    gridlock::Template t("Car Skin " + skin.name, [](SceneObject&) {});
    t.withData(CarProductBehavior{CarTemplates(skin, lengths)});
    return t;
}

// What the live preview turns: the skin's first car of each kind side by side, models only
// (no body, collider or controller).
gridlock::Template CarShowcaseTemplate(const Skins::CarSkinDesign& skin,
                                       const std::vector<int>& lengths) {
    // The design is captured by reference and must outlive the template. The lengths are copied,
    // since the caller's vector is a local of the constructor and is gone by the time the builder
    // runs.
    return gridlock::Template("Car Showcase " + skin.name, [&skin, lengths](SceneObject& root) {
        // Centres the row on the root: cars stand 1.24 apart, so the first is half a step left for
        // each further car. Three cars stand at -1.24, 0 and 1.24.
        float x = -0.62f * static_cast<float>(lengths.size() - 1);
        int copy = 0;
        for (int length : lengths) {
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
        // The camera is a sibling of the stand, not its child, so turning the stand leaves the
        // view still.
        SceneObject* eye =
            Models::addChild(root, "Preview Camera", {0.f, 3.3f, 6.4f}, {24.f, 180.f, 0.f});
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

}  // namespace

StoreTemplates::StoreTemplates(const LevelDatabase& levels) {
    const std::vector<int> lengths = CarKindLengths(levels);
    for (const Skins::CarSkinDesign& skin : Skins::CarSkinDesigns()) {
        templates.emplace("Car Skin " + skin.name, CarSkinTemplate(skin, lengths));
        templates.emplace("Car Showcase " + skin.name, CarShowcaseTemplate(skin, lengths));
    }
    for (const Skins::EnvironmentSkinDesign& look : Skins::EnvironmentSkinDesigns())
        templates.emplace("Environment " + look.name, EnvironmentSkinTemplate(look));
    templates.emplace(kCarPreviewRenderer, CarPreviewRenderer());
}

const gridlock::Template* StoreTemplates::Find(const std::string& name) const {
    // The pointer leads into the map owned by this object. Map entries do not move and none is
    // added after construction, so it holds as long as the object does.
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : &it->second;
}

std::vector<const gridlock::Template*> StoreTemplates::CarSkins() const {
    std::vector<const gridlock::Template*> skins;
    for (const Skins::CarSkinDesign& skin : Skins::CarSkinDesigns())
        skins.push_back(Find("Car Skin " + skin.name));
    return skins;
}

std::vector<const gridlock::Template*> StoreTemplates::EnvironmentSkins() const {
    std::vector<const gridlock::Template*> skins;
    for (const Skins::EnvironmentSkinDesign& look : Skins::EnvironmentSkinDesigns())
        skins.push_back(Find("Environment " + look.name));
    return skins;
}

std::vector<int> StoreTemplates::CarKindLengths(const LevelDatabase& levels) {
    std::vector<int> lengths;
    for (int i = 0; i < levels.MovableObjectsCount(); ++i) {
        const MovableObject* kind = levels.GetMovableObject(i);
        // Tested before the cast below: a negative index would turn into a huge unsigned one. The
        // upper bound keeps the list at 64 slots or fewer.
        if (kind->shopIndex < 0 || kind->shopIndex >= kMaxShopIndex) continue;
        const auto index = static_cast<std::size_t>(kind->shopIndex);
        // Grows the list on demand and fills gaps with 2. If index 0 has length 3 and index 3
        // comes next with length 4, the result is 3, 2, 2, 4. When two kinds share an index, the
        // later one wins.
        if (lengths.size() <= index) lengths.resize(index + 1, 2);
        lengths[index] = kind->Size().y;
    }
    return lengths;
}

}  // namespace Kestrel::Content
