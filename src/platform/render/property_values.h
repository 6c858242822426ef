#pragma once
// Named shader values (floats, colours, vectors, textures) keyed by property id. Shared by
// materials and property blocks; a handful of entries, so a flat list beats a map.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/shader.h"

namespace gridlock {

class Texture;

class PropertyValues {
  public:
    struct Entry {
        int id = -1;
        PropertyType type = PropertyType::Float;
        glm::vec4 value{0.f};
        std::shared_ptr<Texture> texture;
        bool operator==(const Entry&) const = default;
    };

    void setFloat(int id, float v) { set(id, PropertyType::Float, glm::vec4(v, 0.f, 0.f, 0.f)); }
    void setColor(int id, Color c) { set(id, PropertyType::Color, c.vec4()); }
    void setVector(int id, glm::vec4 v) { set(id, PropertyType::Vector, v); }
    void setTexture(int id, std::shared_ptr<Texture> t);

    const Entry* find(int id) const;
    bool has(int id) const { return find(id) != nullptr; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const PropertyValues&) const = default;

  private:
    void set(int id, PropertyType type, glm::vec4 v);
    std::vector<Entry> entries_;
};

}  // namespace gridlock
