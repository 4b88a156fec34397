#pragma once

// The people of the world: the dancer, in the pose of its animator's state, and the cheering crowd.
// What stays the same on a figure (a head, a body) comes from the painter's kept pictures; limbs
// are kept pictures too, turned and placed every frame. Internal to the drawing layer.

#include "render/Painter.h"
#include "render/SceneView.h"

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace render::world {

// The character on its object: its outfit and mask come from the children "Outfit" and "Mask".
void DrawCharacter(Painter& p, const View& v, const engine::GameObject& o, const engine::MeshRenderer& r,
                   const Sky& sky, double time);
// A person of the crowd, seen from behind, cheering.
void DrawPerson(Painter& p, const View& v, const engine::GameObject& o, const engine::MeshRenderer& r,
                const Sky& sky, double time);

} // namespace render::world
