#pragma once

// What the dancer wears on top of its outfit: the looks the clothes upgrades put on it (an
// undershirt, trousers, a jacket, a hat, shoes, a chain, a sceptre), each an active child (or
// grandchild) of the character with a "Wear..." mesh, its material's colour and its texture naming
// the style. Internal to the drawing layer: the figure drawer asks here how to dress the body.

#include "render/Painter.h"

#include <string>

namespace engine {
class GameObject;
}

namespace render::world {

struct WearPiece {
    bool on = false;
    std::string style;
    Rgba colour;
};

struct Wear {
    WearPiece undershirt, pants, outwear, headwear, shoes, accessories, scepter;
};

// The pieces worn by `character`, lit by `light` (1 by day).
Wear WearOf(const engine::GameObject& character, float light);

// The pieces, drawn in the figure's own units (about 1.9 tall, y down) at its joints.
void DrawUndershirt(Painter& p, const WearPiece& piece, float shoulderY, Rgba skin);
void DrawOutwear(Painter& p, const WearPiece& piece, float shoulderY, float hipY);
void DrawChain(Painter& p, const WearPiece& piece, float shoulderY);
void DrawHat(Painter& p, const WearPiece& piece, Point head);
void DrawShoe(Painter& p, const WearPiece& piece, Point foot, float side);
void DrawSceptre(Painter& p, const WearPiece& piece, Point hand, double time);

} // namespace render::world
