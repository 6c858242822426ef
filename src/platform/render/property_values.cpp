/*
 * Stores shader values in a flat list searched by id; setters overwrite a matching entry in place,
 * so an id never appears twice.
 */
#include "platform/render/property_values.h"

#include "platform/render/texture.h"

namespace gridlock {

void PropertyValues::set(int id, PropertyType type, glm::vec4 v) {
    for (Entry& e : entries_) {
        if (e.id == id) {
            e.type = type;
            e.value = v;
            // Releases the entry's share of a texture set earlier under this id.
            e.texture.reset();
            return;
        }
    }
    entries_.push_back({id, type, v, nullptr});
}

void PropertyValues::setTexture(int id, std::shared_ptr<Texture> t) {
    for (Entry& e : entries_) {
        if (e.id == id) {
            e.type = PropertyType::Texture;
            e.texture = std::move(t);
            return;
        }
    }
    entries_.push_back({id, PropertyType::Texture, glm::vec4(0.f), std::move(t)});
}

// The pointer refers into the list, and adding an id or clearing may invalidate it.
const PropertyValues::Entry* PropertyValues::find(int id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace gridlock
