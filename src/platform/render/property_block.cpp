/*
 * Reads overrides back from the stored four-component value without checking the entry's type, so
 * a vector read as a float gives its x component.
 */
#include "platform/render/property_block.h"

namespace gridlock {

float PropertyBlock::getFloat(int id) const {
    const PropertyValues::Entry* e = values_.find(id);
    return e ? e->value.x : 0.f;
}

Color PropertyBlock::getColor(int id) const {
    const PropertyValues::Entry* e = values_.find(id);
    if (!e) return Color::clear();
    return {e->value.x, e->value.y, e->value.z, e->value.w};
}

glm::vec4 PropertyBlock::getVector(int id) const {
    const PropertyValues::Entry* e = values_.find(id);
    return e ? e->value : glm::vec4(0.f);
}

}  // namespace gridlock
