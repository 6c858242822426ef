#pragma once
// A material: a shader plus values for its properties, set and read by name or by id
// (Shader::propertyToId). A property never set reads as the shader's default. Setting a
// name the shader does not declare is kept (a later shader may use it) but draws nothing.
// Materials are shared: every renderer using one sees its changes; per-renderer changes go
// in a PropertyBlock instead.

#include <memory>
#include <string_view>

#include "platform/render/property_values.h"
#include "platform/render/shader.h"

namespace gridlock {

class Material {
  public:
    explicit Material(std::shared_ptr<Shader> shader);
    // A "Lit" material of this colour.
    static std::shared_ptr<Material> lit(Color color);
    // A copy with its own values (for per-object changes that should not be shared).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader);

    void setFloat(std::string_view name, float v) { setFloat(Shader::propertyToId(name), v); }
    void setColor(std::string_view name, Color c) { setColor(Shader::propertyToId(name), c); }
    void setVector(std::string_view name, glm::vec4 v) { setVector(Shader::propertyToId(name), v); }
    void setTexture(std::string_view name, std::shared_ptr<Texture> t) {
        setTexture(Shader::propertyToId(name), std::move(t));
    }
    float getFloat(std::string_view name) const { return getFloat(Shader::propertyToId(name)); }
    Color getColor(std::string_view name) const { return getColor(Shader::propertyToId(name)); }
    glm::vec4 getVector(std::string_view name) const {
        return getVector(Shader::propertyToId(name));
    }
    std::shared_ptr<Texture> getTexture(std::string_view name) const {
        return getTexture(Shader::propertyToId(name));
    }
    bool hasProperty(std::string_view name) const {
        return shader_ && shader_->property(Shader::propertyToId(name)) != nullptr;
    }

    void setFloat(int id, float v) { values_.setFloat(id, v); }
    void setColor(int id, Color c) { values_.setColor(id, c); }
    void setVector(int id, glm::vec4 v) { values_.setVector(id, v); }
    void setTexture(int id, std::shared_ptr<Texture> t) { values_.setTexture(id, std::move(t)); }
    float getFloat(int id) const { return value(id).x; }
    Color getColor(int id) const;
    glm::vec4 getVector(int id) const { return value(id); }
    std::shared_ptr<Texture> getTexture(int id) const;

    // The shorthands most callers want: "_Color" and "_MainTex".
    Color color() const { return getColor(kColorId()); }
    void setColor(Color c) { setColor(kColorId(), c); }

    const PropertyValues& values() const { return values_; }
    // The set value, else the shader's default, else zero.
    glm::vec4 value(int id) const;

  private:
    static int kColorId();
    std::shared_ptr<Shader> shader_;
    PropertyValues values_;
};

}  // namespace gridlock
