// [SECTION] index
//   lifetime    creation, installation
//   planning    cameras, culling, batching, particles, shadows
//   pixels      read-back and screenshots

#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/small_sort.h"
#include "platform/render/directional_light.h"
#include "platform/render/frame_plan.h"
#include "platform/render/image_codec.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"

namespace gridlock {

namespace {

// Draws a frame in two steps: plan() gathers cameras, meshes, particles, draw sources and the main
// light into plan_, then render() hands that plan to the backend. The instances of all mesh
// batches, shadow batches included, sit in one shared array, and a batch is a run of it given by
// first index and count, so instances must be appended batch by batch. Sorting, merging and light
// fitting are done by the free functions ahead of the class methods. Screen pixels are fetched
// when first asked for and kept until the next render.
Renderer* g_current = nullptr;

// One mesh renderer waiting to be batched. The pointers are borrowed from the scene for one
// planning pass; the lists holding these items are cleared before they are filled again.
struct SortItem {
    const Shader* shader;
    Material* material;
    Mesh* mesh;
    // Index into the plan's override store, or -1. Equal override sets share an index, so
    // comparing two ints is enough to tell whether items may share a batch.
    int overrides;
    float distance;
    MeshRenderer* renderer;
    int order;  // place in the renderer list: keeps equally far transparent ones in order
};

// A soft round dot for particles without a texture of their own.
const std::shared_ptr<Texture>& particleDot() {
    // Built on the first call and shared from then on by all emitters that have no texture.
    static const std::shared_ptr<Texture> dot = [] {
        const int n = 32;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Takes the pixel's centre to the range -1..1, so the dot is symmetric: x = 0
                // gives -0.96875 and x = 31 gives +0.96875.
                glm::vec2 d((static_cast<float>(x) + 0.5f) / n * 2.f - 1.f,
                            (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f);
                // Alpha falls from the middle to zero at radius 1. The corners lie at about 1.37,
                // and the clamp keeps them from going negative, which pow could not take.
                float a = std::clamp(1.f - glm::length(d), 0.f, 1.f);
                // An exponent below 1 lifts the middle tones, so the dot looks fuller: 0.5 becomes
                // about 0.62.
                t->setPixel(x, y, Color(1.f, 1.f, 1.f, std::pow(a, 0.7f)));
            }
        t->markChanged();
        return t;
    }();
    return dot;
}

// Per-instance values: the block's when it has them, else the material's.
void fillSlots(const Material& material, const PropertyBlock& block, InstanceData& out) {
    // Slots that no property of the shader claims stay zero.
    for (glm::vec4& s : out.slots)
        s = glm::vec4(0.f);
    for (const ShaderProperty& p : material.shader()->properties()) {
        // A negative slot marks a property that is not per-instance; uniformOverrides handles
        // those when the block sets them.
        if (p.instanceSlot < 0 || p.instanceSlot > 2) continue;
        const PropertyValues::Entry* e = block.values().find(p.id);
        glm::vec4 v = e ? e->value : material.value(p.id);
        out.slots[p.instanceSlot] = v;
    }
}

// Index in the store of the block's uniform overrides, or -1 when it has none.
int uniformOverrides(const Material& material, const PropertyBlock& block,
                     std::vector<PropertyValues>& store, PropertyValues& scratch) {
    if (block.isEmpty()) return -1;
    // The caller lends scratch so that its storage can be reused from one renderer to the next.
    scratch.clear();
    for (const PropertyValues::Entry& e : block.values().entries()) {
        const ShaderProperty* p = material.shader()->property(e.id);
        // Drops values the shader does not know and those that travel per instance. Renderers that
        // differ only in per-instance values can therefore still share a batch.
        if (!p || p->instanceSlot >= 0) continue;
        if (e.type == PropertyType::Texture)
            scratch.setTexture(e.id, e.texture);
        else if (e.type == PropertyType::Float)
            scratch.setFloat(e.id, e.value.x);
        else
            scratch.setVector(e.id, e.value);
    }
    // A block holding nothing but per-instance values counts as having no overrides.
    if (scratch.empty()) return -1;
    // Reuses an equal set already stored this frame: blocks A, B, A give indices 0, 1, 0. The
    // search is linear, so its cost grows with the number of distinct sets.
    for (std::size_t i = 0; i < store.size(); ++i)
        if (store[i] == scratch) return static_cast<int>(i);
    store.push_back(scratch);
    return static_cast<int>(store.size() - 1);
}

// Sorts items into batches of equal shader, material, mesh and overrides.
void buildBatches(std::vector<SortItem>& items, bool byDistance, FramePlan& plan,
                  std::vector<MeshBatch>& out) {
    // Transparent items go farthest first, so that nearer ones blend over what lies behind them.
    if (byDistance) {
        // Not std::stable_sort, which takes a buffer from the heap every frame.
        std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.order < b.order;
        });
    } else {
        // The order by address has no meaning of its own; it just brings equal items next to each
        // other so the loop below can merge them.
        std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
            if (a.shader != b.shader) return a.shader < b.shader;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.overrides < b.overrides;
        });
    }
    for (const SortItem& item : items) {
        // Only neighbours merge. Transparent items with materials A, A, B, A make three batches of
        // 2, 1 and 1, because joining the last A to the first two would break the depth order. The
        // shader needs no check, since it comes from the material. The list must start empty, or
        // the first item could join a batch whose run of instances has already ended.
        if (out.empty() || out.back().material != item.material || out.back().mesh != item.mesh ||
            out.back().overrides != item.overrides) {
            MeshBatch b;
            b.mesh = item.mesh;
            b.material = item.material;
            b.overrides = item.overrides;
            b.first = static_cast<int>(plan.instances.size());
            out.push_back(b);
        }
        InstanceData d;
        d.model = item.renderer->transform().localToWorld();
        fillSlots(*item.material, item.renderer->propertyBlock(), d);
        plan.instances.push_back(d);
        ++out.back().count;
    }
}

void addParticles(const Camera& camera, DrawList& out) {
    // Quads are spanned by the camera's own right and up vectors, so they face each camera they
    // are planned for.
    glm::vec3 right = camera.transform().right();
    glm::vec3 up = camera.transform().up();
    for (ParticleEmitter* e : ParticleEmitter::all()) {
        if (e->particles().empty() || !camera.seesLayer(e->object().layer())) continue;
        const ParticleSettings& s = e->settings();
        const std::shared_ptr<Texture>& tex = s.texture ? s.texture : particleDot();
        for (const Particle& p : e->particles()) {
            glm::vec3 c = e->worldPosition(p);
            glm::vec3 r = right * (p.size * 0.5f);
            glm::vec3 u = up * (p.size * 0.5f);
            // Counter-clockwise from the lower left as the camera sees it, each corner half the
            // particle's size from the centre along both axes.
            const glm::vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            out.addQuad(corners, {0.f, 0.f}, {1.f, 1.f}, p.color, tex, StreamShader::Particle,
                        nullptr, s.blend);
        }
    }
}

// The light's view of the part of the main camera's view within the shadow distance.
glm::mat4 shadowViewProjection(const Camera& camera, glm::vec3 lightDir, float distance) {
    const Transform& t = camera.transform();
    float d = std::min(camera.farClip(), distance);
    glm::vec3 fwd = t.forward();
    glm::vec3 centre = t.position() + fwd * (d * 0.5f);
    float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    glm::vec3 corner = t.position() + fwd * d + t.up() * (tanHalf * d) +
                       t.right() * (tanHalf * d * camera.aspect());
    // Radius of a sphere round the middle of the view that reaches its far corners. With a field
    // of view of 90 degrees, aspect 1 and d = 10, the corner is 5 ahead, 10 up and 10 right of the
    // centre, so r = 15. A sphere keeps the shadow area the same size while the camera turns.
    float r = std::max(1.f, glm::length(corner - centre));
    glm::vec3 l = glm::normalize(lightDir);
    // lookAt breaks down when the up vector is parallel to the view direction, so a light shining
    // almost straight up or down uses the z axis instead.
    glm::vec3 upHint = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    float back = r + 50.f;  // room for casters between the light and the view
    glm::mat4 view = glm::lookAt(centre - l * back, centre, upHint);
    glm::mat4 proj = glm::ortho(-r, r, -r, r, 0.1f, back + r);
    return proj * view;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] lifetime

Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), plan_(std::make_unique<FramePlan>()) {
    // The renderer created last becomes the current one.
    g_current = this;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    // The callback set by install() holds a bare pointer to this object, so it must be gone from
    // the engine before the object is.
    if (Engine::exists()) Engine::current().setRenderer({});
}

std::unique_ptr<Renderer> Renderer::createNull() {
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<Renderer>(new Renderer(makeNullBackend()));
}

Result<std::unique_ptr<Renderer>> Renderer::createGl() {
    Result<std::unique_ptr<RenderBackend>> backend = makeGlBackend();
    if (!backend) return Failure{backend.error()};
    return std::unique_ptr<Renderer>(new Renderer(std::move(backend).value()));
}

Renderer* Renderer::current() {
    return g_current;
}

std::string Renderer::description() const {
    return backend_->description();
}

void Renderer::finish() {
    backend_->finish();
}

void Renderer::install(Engine& engine) {
    engine.setRenderer([this] { render(); });
}

void Renderer::render() {
    // Nothing resets failed_, so after one failed frame the error is logged once and later calls
    // do no work.
    if (failed_) return;
    plan();
    if (!backend_->execute(*plan_)) {
        failed_ = true;
        error_ = backend_->error();
        Log::error("[Renderer]: " + error_);
    }
    // The pixels kept from the previous frame no longer match; the next read fetches them again.
    lastScreenValid_ = false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] planning

void Renderer::plan() {
    FramePlan& p = *plan_;
    const Rect viewport = Screen::viewport();
    p.viewport = {Screen::windowWidth(),
                  Screen::windowHeight(),
                  static_cast<int>(viewport.x),
                  static_cast<int>(viewport.y),
                  static_cast<int>(viewport.width),
                  static_cast<int>(viewport.height)};
    // Clearing keeps the capacity of these vectors, so a steady scene soon plans without new
    // allocations. For the same reason cameraCount is reset while the camera plans themselves stay
    // in place.
    p.instances.clear();
    p.overrideStore.clear();
    p.screen.clear();
    p.shadow.batches.clear();
    p.cameraCount = 0;
    stats_ = {};

    // Working lists kept between frames for their storage. All renderers share them, so two plans
    // must not run at the same time.
    static std::vector<SortItem> opaque, transparent;
    static std::vector<Camera*> cameras;
    static PropertyValues scratch;

    DirectionalLight* light = DirectionalLight::main();
    Color ambient = RenderSettings::ambientColor();
    p.light.ambient = {ambient.r, ambient.g, ambient.b};
    if (light) {
        Color c = light->color();
        p.light.direction = glm::normalize(light->direction());
        p.light.color = glm::vec3(c.r, c.g, c.b) * light->intensity();
        p.light.shadowStrength = light->shadowStrength();
    } else {
        // Without a light only the ambient colour is left; the direction still gets a valid unit
        // vector.
        p.light.direction = {0.f, -1.f, 0.f};
        p.light.color = glm::vec3(0.f);
        p.light.shadowStrength = 0.f;
    }

    // Sorts a copy, so the scene's own camera list keeps its order.
    cameras.assign(Camera::all().begin(), Camera::all().end());
    stableSortSmall(cameras.begin(), cameras.end(),
                    [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });

    for (Camera* camera : cameras) {
        // Camera plans are reused from earlier frames, so every field must be cleared or
        // overwritten below.
        if (static_cast<std::size_t>(p.cameraCount) == p.cameras.size()) p.cameras.emplace_back();
        CameraPlan& c = p.cameras[static_cast<std::size_t>(p.cameraCount++)];
        c.opaque.clear();
        c.transparent.clear();
        c.world.clear();
        // Null when the camera has no target or its target is not a RenderTexture.
        c.target = std::dynamic_pointer_cast<RenderTexture>(camera->targetTexture());
        c.width = camera->pixelWidth();
        c.height = camera->pixelHeight();
        c.view = camera->viewMatrix();
        c.projection = camera->projectionMatrix();
        c.position = camera->transform().position();
        c.background = camera->backgroundColor();

        opaque.clear();
        transparent.clear();
        int order = 0;
        for (MeshRenderer* r : MeshRenderer::all()) {
            const auto& mesh = r->mesh();
            const auto& material = r->material();
            if (!mesh || !material || mesh->indices().empty()) continue;
            if (!camera->seesLayer(r->object().layer())) continue;
            Bounds b = r->worldBounds();
            if (!camera->isVisible(b)) continue;
            // Built after the culling tests, so renderers this camera does not draw add nothing to
            // the override store.
            SortItem item{material->shader().get(),
                          material.get(),
                          mesh.get(),
                          uniformOverrides(*material, r->propertyBlock(), p.overrideStore, scratch),
                          glm::length(b.center - c.position),
                          r,
                          order++};
            (material->shader()->blend() == BlendMode::Opaque ? opaque : transparent)
                .push_back(item);
        }
        buildBatches(opaque, false, p, c.opaque);
        buildBatches(transparent, true, p, c.transparent);
        addParticles(*camera, c.world);
        for (DrawSource* source : DrawSource::all())
            source->drawWorld(*camera, c.world);

        stats_.drawCalls +=
            static_cast<int>(c.opaque.size() + c.transparent.size() + c.world.batches().size());
        stats_.streamVertices += static_cast<int>(c.world.vertices().size());
    }

    // Shadows: casters seen from the light, fitted to the main camera's view.
    Camera* main = Camera::main();
    float distance = RenderSettings::shadowDistance();
    p.shadow.enabled =
        light && light->castsShadows() && main && distance > 0.f && p.light.shadowStrength > 0.f;
    if (p.shadow.enabled) {
        p.shadow.size = RenderSettings::shadowMapSize();
        p.shadow.viewProjection = shadowViewProjection(*main, p.light.direction, distance);
        opaque.clear();
        // Neither layers nor visibility are tested here: a caster outside the view can still throw
        // its shadow into it.
        for (MeshRenderer* r : MeshRenderer::all()) {
            const auto& mesh = r->mesh();
            const auto& material = r->material();
            if (!mesh || !material || !r->castsShadows() || mesh->indices().empty()) continue;
            if (material->shader()->blend() != BlendMode::Opaque) continue;
            // The shadow pass needs only geometry: batch by mesh alone.
            opaque.push_back({nullptr, nullptr, mesh.get(), -1, 0.f, r, 0});
        }
        std::sort(opaque.begin(), opaque.end(),
                  [](const SortItem& a, const SortItem& b) { return a.mesh < b.mesh; });
        for (const SortItem& item : opaque) {
            if (p.shadow.batches.empty() || p.shadow.batches.back().mesh != item.mesh) {
                MeshBatch b;
                b.mesh = item.mesh;
                b.first = static_cast<int>(p.instances.size());
                p.shadow.batches.push_back(b);
            }
            // Only the model matrix is filled in, as no material values are needed for depth.
            InstanceData d;
            d.model = item.renderer->transform().localToWorld();
            p.instances.push_back(d);
            ++p.shadow.batches.back().count;
        }
        stats_.shadowDrawCalls = static_cast<int>(p.shadow.batches.size());
        stats_.drawCalls += stats_.shadowDrawCalls;
    }

    for (DrawSource* source : DrawSource::all())
        source->drawScreen(p.screen);
    stats_.drawCalls += static_cast<int>(p.screen.batches().size());
    stats_.streamVertices += static_cast<int>(p.screen.vertices().size());
    stats_.cameras = p.cameraCount;
    // Counts entries, not objects: a mesh seen by two cameras that also casts a shadow adds 3.
    stats_.meshInstances = static_cast<int>(p.instances.size());
}

// ---------------------------------------------------------------------------------------
// [SECTION] pixels

std::vector<std::uint8_t> Renderer::readScreen() {
    // Later calls for the same frame return a copy of the stored pixels without asking the backend
    // again.
    if (!lastScreenValid_) {
        lastScreen_ = backend_->readScreen(Screen::windowWidth(), Screen::windowHeight());
        lastScreenValid_ = true;
    }
    return lastScreen_;
}

Color Renderer::screenPixel(int x, int y) {
    if (!lastScreenValid_) readScreen();
    if (x < 0 || y < 0 || x >= Screen::width() || y >= Screen::height()) return Color::clear();
    const glm::vec2 p = Screen::screenToWindow({static_cast<float>(x), static_cast<float>(y)});
    const auto w = static_cast<std::size_t>(Screen::windowWidth());
    const auto h = static_cast<std::size_t>(Screen::windowHeight());
    const auto px = static_cast<std::size_t>(p.x), py = static_cast<std::size_t>(p.y);
    // Covers a backend that returns no pixels, as the null one does.
    if (lastScreen_.size() < w * h * 4u) return Color::clear();
    // Four bytes a pixel, rows from the bottom: in a window 800 wide, window pixel (10, 2) starts
    // at (2 * 800 + 10) * 4 = 6440.
    std::size_t i = (py * w + px) * 4u;
    auto f = [](std::uint8_t b) { return static_cast<float>(b) / 255.f; };
    return {f(lastScreen_[i]), f(lastScreen_[i + 1]), f(lastScreen_[i + 2]), f(lastScreen_[i + 3])};
}

std::vector<std::uint8_t> Renderer::readTexture(RenderTexture& texture) {
    return backend_->readTexture(texture);
}

Result<void> Renderer::saveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> pixels = readScreen();
    // Reports a failure instead of writing an image without pixels.
    if (pixels.empty())
        return Failure{"Cannot write screenshot " + path + ": nothing is drawn (" + description() +
                       ")"};
    return writePng(path, Screen::windowWidth(), Screen::windowHeight(), pixels);
}

}  // namespace gridlock
