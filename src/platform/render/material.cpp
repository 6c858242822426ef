/*
 * Resolves a material's property by looking first in its own values, then in its shader's
 * defaults. Lookups rely on the shader pointer being set, which is why a null one is replaced with
 * "Lit" or refused.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace gridlock {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) {
        Log::error("[Material]: Made without a shader; using \"Lit\"");
        shader_ = Shader::find("Lit");
    }
}

std::shared_ptr<Material> Material::lit(Color color) {
    auto m = std::make_shared<Material>(Shader::find("Lit"));
    m->setColor(color);
    return m;
}

void Material::setShader(std::shared_ptr<Shader> shader) {
    if (!shader) {
        Log::error("[Material]: A material's shader cannot be null");
        return;
    }
    shader_ = std::move(shader);
}

int Material::kColorId() {
    // The static keeps the id after the first call, so later colour accesses skip the name lookup.
    static const int id = Shader::propertyToId("_Color");
    return id;
}

glm::vec4 Material::value(int id) const {
    if (const PropertyValues::Entry* e = values_.find(id)) return e->value;
    if (const ShaderProperty* p = shader_->property(id)) return p->defaultValue;
    return glm::vec4(0.f);
}

Color Material::getColor(int id) const {
    glm::vec4 v = value(id);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::getTexture(int id) const {
    // A set entry wins even when its texture is null; the shader's default applies only without an
    // entry.
    if (const PropertyValues::Entry* e = values_.find(id)) return e->texture;
    if (const ShaderProperty* p = shader_->property(id)) return p->defaultTexture;
    return nullptr;
}

}  // namespace gridlock
