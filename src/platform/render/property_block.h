#pragma once
// Per-renderer overrides of material properties. A renderer copies the block it is given
// (MeshRenderer::setPropertyBlock) and hands a copy back (getPropertyBlock), so the usual
// pattern is: keep one block per object, write a property, give the block to the renderer.

#include <memory>
#include <string_view>

#include "platform/render/property_values.h"

namespace gridlock {

class PropertyBlock {
  public:
    void setFloat(std::string_view name, float v) {
        values_.setFloat(Shader::propertyToId(name), v);
    }
    void setColor(std::string_view name, Color c) {
        values_.setColor(Shader::propertyToId(name), c);
    }
    void setVector(std::string_view name, glm::vec4 v) {
        values_.setVector(Shader::propertyToId(name), v);
    }
    void setTexture(std::string_view name, std::shared_ptr<Texture> t) {
        values_.setTexture(Shader::propertyToId(name), std::move(t));
    }
    void setFloat(int id, float v) { values_.setFloat(id, v); }
    void setColor(int id, Color c) { values_.setColor(id, c); }
    void setVector(int id, glm::vec4 v) { values_.setVector(id, v); }
    void setTexture(int id, std::shared_ptr<Texture> t) { values_.setTexture(id, std::move(t)); }

    // Values not in the block read as zero (callers usually fill the block from the
    // renderer first).
    float getFloat(int id) const;
    Color getColor(int id) const;
    glm::vec4 getVector(int id) const;
    float getFloat(std::string_view name) const { return getFloat(Shader::propertyToId(name)); }
    Color getColor(std::string_view name) const { return getColor(Shader::propertyToId(name)); }
    glm::vec4 getVector(std::string_view name) const {
        return getVector(Shader::propertyToId(name));
    }
    bool has(std::string_view name) const { return values_.has(Shader::propertyToId(name)); }

    bool isEmpty() const { return values_.empty(); }
    void clear() { values_.clear(); }
    const PropertyValues& values() const { return values_; }
    bool operator==(const PropertyBlock&) const = default;

  private:
    PropertyValues values_;
};

}  // namespace gridlock
