/*
 * Lets renderers share a material until one asks for its own copy.
 */
#include "engine/MeshRenderer.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), visible(other.visible), material_(other.material_) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Makes the next material() call copy the new material, so changes do not reach its other
    // users.
    ownsMaterial_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (material_ && !ownsMaterial_) {
        auto copy = std::make_shared<Material>(*material_);
        copy->name = material_->name + " (Instance)";
        material_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return material_;
}

} // namespace engine
