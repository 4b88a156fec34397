#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Names.h"

#include <memory>
#include <string>

namespace engine {

// Draws a shape (the renderer knows shapes by name: "Cube", "Bill", "Character", ...) with a material.
class MeshRenderer : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::MeshRenderer;
    MeshRenderer() = default;
    // A copy shares the original's material until it asks for its own.
    MeshRenderer(const MeshRenderer& other);

    // The shape's name; its number (mesh.id()) lets the drawer tell shapes apart cheaply.
    Name mesh;
    bool visible = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: the first call replaces the shared one with a private copy, so
    // changes do not reach the other objects sharing it. Null while there is no material at all.
    std::shared_ptr<Material> material();

    std::string_view TypeName() const override { return "MeshRenderer"; }

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

} // namespace engine
