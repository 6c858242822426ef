#pragma once
// A shader: GLSL sources (without their #version line, which the GL backend adds for
// desktop or ES) and the table of properties that materials set by name. Property names
// map to ids once (Shader::propertyToId) so that hot code compares ints.
//
// Built-in shaders (Shader::find):
//   "Lit"      lit by the directional light, with shadows. _Color (colour), _MainTex
//              (texture), _Albedo (colour added as shine), _GrayscaleIntensity (0 colour,
//              1 grey), _Glossiness (0..1). _Color, _Albedo and _GrayscaleIntensity are
//              per-instance values, so renderers with different property blocks still batch.
//   "Pattern"  lit, a tiled pattern with two looks: _Tiling (x, y repeats; z, w offset),
//              _BlendCoef (0 first look, 1 second), _ColorA/_LineColorA, _ColorB/_LineColorB,
//              _PatternTex (white = line, black = ground).
//   "Unlit"    _Color x _MainTex, no lighting.
//   "Particle", "UI": for the engine's own vertex streams (particles, canvases).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace gridlock {

class Texture;

enum class PropertyType { Float, Color, Vector, Texture };
enum class BlendMode { Opaque, Alpha, Additive };

struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    glm::vec4 defaultValue{0.f};  // textures: unused (white)
    int id = -1;
    // Per-instance properties travel in an instance attribute slot (0..2) instead of a
    // uniform; -1 for uniforms.
    int instanceSlot = -1;
    // Textures: what an unset property samples (null: plain white).
    std::shared_ptr<Texture> defaultTexture;
};

class Shader {
  public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::vector<ShaderProperty> properties, BlendMode blend = BlendMode::Opaque,
           bool lit = true);

    // A built-in shader by name; null (with an error line) for an unknown name.
    static std::shared_ptr<Shader> find(std::string_view name);

    static int propertyToId(std::string_view name);
    static const std::string& propertyName(int id);

    const std::string& name() const { return name_; }
    const std::string& vertexSource() const { return vertexSource_; }
    const std::string& fragmentSource() const { return fragmentSource_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* property(int id) const;
    BlendMode blend() const { return blend_; }
    bool lit() const { return lit_; }

  private:
    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    std::vector<ShaderProperty> properties_;
    BlendMode blend_;
    bool lit_;
};

}  // namespace gridlock
