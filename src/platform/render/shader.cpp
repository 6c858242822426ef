/*
 * Keeps two tables that fill on first use: one gives each property name an int id, the other holds
 * the built-in shaders. The first Shader::find() call builds all the built-ins, and each Shader
 * constructor registers its property names, so ids are handed out as a side effect. Later finds
 * only scan the finished list. Code that sets or reads properties trades names for ids through
 * propertyToId() and then compares ints. The name table is shared by all shaders, so one name has
 * the same id in each of them.
 */
#include "platform/render/shader.h"

#include <functional>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/shader_sources.h"
#include "platform/render/texture.h"

namespace gridlock {

namespace {

// Looked up by string_view without making a string: names are asked for at run time.
struct NameHash {
    using is_transparent = void;
    // The standard guarantees that a string_view hashes the same as a std::string with the same
    // text. Lookup by view relies on this, together with the transparent std::equal_to<> of the
    // map.
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

// The two members mirror each other: names[ids[n]] == n for each registered name. An id is an
// index into names, so entries must not be removed or reordered.
struct PropertyNames {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<std::string> names;
};

// Being a local static, the table is built on the first call, so it is ready even when a static
// initialiser elsewhere asks for an id.
PropertyNames& propertyNames() {
    static PropertyNames names;
    return names;
}

ShaderProperty prop(std::string name, PropertyType type, glm::vec4 value, int slot = -1) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = type;
    p.defaultValue = value;
    p.instanceSlot = slot;
    return p;
}

// Parking-bay lines: a bright band along the left edge of each tile and along its bottom.
std::shared_ptr<Texture> parkingLines() {
    auto t = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool line = x < 3 || x > 60 || y < 2;
            t->setPixel(x, y, line ? Color::white() : Color::black());
        }
    t->setWrap(TextureWrap::Repeat);
    t->markChanged();
    return t;
}

// Slots 0, 1 and 2 must agree with the GLSL: v_slot0 multiplies the base colour, v_slot1 is added
// to it, and v_slot2.x is the grey amount. A changed slot here needs the same change in
// shader_sources.h.
std::vector<std::shared_ptr<Shader>> makeBuiltIns() {
    using T = PropertyType;
    std::vector<std::shared_ptr<Shader>> s;
    s.push_back(std::make_shared<Shader>(
        "Lit", shader_sources::kMeshVertex, shader_sources::kLitFragment,
        std::vector<ShaderProperty>{prop("_Color", T::Color, glm::vec4(1.f), 0),
                                    prop("_Albedo", T::Color, glm::vec4(0.f), 1),
                                    prop("_GrayscaleIntensity", T::Float, glm::vec4(0.f), 2),
                                    prop("_MainTex", T::Texture, glm::vec4(1.f)),
                                    prop("_Glossiness", T::Float, glm::vec4(0.5f))}));
    auto pattern = prop("_PatternTex", T::Texture, glm::vec4(1.f));
    // Set before the property is copied into the table below; a later change to this local would
    // not reach the shader.
    pattern.defaultTexture = parkingLines();
    // _ColorB and _LineColorB start out equal, so at _BlendCoef 1 the lines vanish into the ground
    // unless a material sets other colours.
    s.push_back(std::make_shared<Shader>(
        "Pattern", shader_sources::kMeshVertex, shader_sources::kPatternFragment,
        std::vector<ShaderProperty>{
            prop("_Color", T::Color, glm::vec4(1.f), 0),
            prop("_Albedo", T::Color, glm::vec4(0.f), 1),
            prop("_GrayscaleIntensity", T::Float, glm::vec4(0.f), 2),
            prop("_Tiling", T::Vector, glm::vec4(1.f, 1.f, 0.f, 0.f)),
            prop("_BlendCoef", T::Float, glm::vec4(0.f)),
            prop("_ColorA", T::Color, glm::vec4(0.22f, 0.23f, 0.26f, 1.f)),
            prop("_LineColorA", T::Color, glm::vec4(0.95f, 0.95f, 0.92f, 1.f)),
            prop("_ColorB", T::Color, glm::vec4(0.30f, 0.31f, 0.34f, 1.f)),
            prop("_LineColorB", T::Color, glm::vec4(0.30f, 0.31f, 0.34f, 1.f)), pattern}));
    s.push_back(std::make_shared<Shader>(
        "Unlit", shader_sources::kMeshVertex, shader_sources::kUnlitFragment,
        std::vector<ShaderProperty>{prop("_Color", T::Color, glm::vec4(1.f), 0),
                                    prop("_Albedo", T::Color, glm::vec4(0.f), 1),
                                    prop("_GrayscaleIntensity", T::Float, glm::vec4(0.f), 2),
                                    prop("_MainTex", T::Texture, glm::vec4(1.f))},
        BlendMode::Opaque, false));
    s.push_back(std::make_shared<Shader>("Particle", shader_sources::kStreamVertex,
                                         shader_sources::kStreamFragment,
                                         std::vector<ShaderProperty>{}, BlendMode::Alpha, false));
    s.push_back(std::make_shared<Shader>("UI", shader_sources::kStreamVertex,
                                         shader_sources::kInterfaceFragment,
                                         std::vector<ShaderProperty>{}, BlendMode::Alpha, false));
    s.push_back(std::make_shared<Shader>("ShadowCaster", shader_sources::kShadowVertex,
                                         shader_sources::kShadowFragment,
                                         std::vector<ShaderProperty>{}, BlendMode::Opaque, false));
    return s;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<ShaderProperty> properties, BlendMode blend, bool lit)
    : name_(std::move(name)),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      properties_(std::move(properties)),
      blend_(blend),
      lit_(lit) {
    // Walks the member, because the parameter has been moved from. On a fresh name table "Lit"
    // gets ids 0 to 4; "Pattern" then reuses 0 to 2 and its _Tiling gets 5.
    for (ShaderProperty& p : properties_)
        p.id = propertyToId(p.name);
}

std::shared_ptr<Shader> Shader::find(std::string_view name) {
    // Built once and kept, so callers asking for the same name share one Shader object.
    static const std::vector<std::shared_ptr<Shader>> builtIns = makeBuiltIns();
    for (const auto& s : builtIns)
        if (s->name() == name) return s;
    Log::error("[Shader]: No built-in shader named \"" + std::string(name) + "\"");
    return nullptr;
}

int Shader::propertyToId(std::string_view name) {
    PropertyNames& n = propertyNames();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // The current size is the index the new name is about to take, so it must be read before the
    // name is appended. Ids depend on the order of first use and can differ between runs; save
    // names, not ids.
    int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

// An unknown or negative id gives an empty string. Don't hold the reference across a
// propertyToId() call: a new name can make the vector reallocate.
const std::string& Shader::propertyName(int id) {
    static const std::string none;
    const PropertyNames& n = propertyNames();
    if (id < 0 || static_cast<std::size_t>(id) >= n.names.size()) return none;
    return n.names[static_cast<std::size_t>(id)];
}

// A linear search over a short table. Null means that this shader has no such property, even if
// the id is registered for another one. The pointer refers into the shader's own table and lives
// as long as the shader.
const ShaderProperty* Shader::property(int id) const {
    for (const ShaderProperty& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace gridlock
