/*
 * Finds the clothing pieces hung on a character in the scene tree and paints them as flat vector
 * shapes. WearOf walks the character's descendants and turns each visible renderer whose mesh name
 * starts with "Wear" into a piece with a style, taken from the texture's name, and a lit colour.
 * The drawing functions work from those pieces alone, so they need no access to the scene. Their
 * coordinates grow downwards, and body parts are placed around x = 0 or around the head, foot or
 * hand point passed in.
 */
#include "render/CharacterWear.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "render/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;

// The caller must have checked the "Wear" prefix, since substr throws on a name shorter than four
// characters. A second piece for the same slot replaces the first, and an unknown slot name is
// ignored.
void Take(Wear& wear, const engine::MeshRenderer& r, float light) {
    const auto material = r.sharedMaterial();
    if (!material) {
        return;
    }
    const std::string_view slot = std::string_view(r.mesh.str()).substr(4); // after "Wear"
    // A material without a texture gives an empty style, which the drawing functions treat as
    // their plain or fallback look. Light is held at 0.78 or more, so clothes stay readable in the
    // dark: 0.5 becomes 0.78, while 0.9 is kept.
    WearPiece piece{true, material->mainTexture() ? material->mainTexture()->name.str() : std::string{},
                    Shade(Rgba(material->color()), std::max(light, 0.78f))};
    if (slot == "Undershirt") {
        wear.undershirt = piece;
    } else if (slot == "Pants") {
        wear.pants = piece;
    } else if (slot == "Outwear") {
        wear.outwear = piece;
    } else if (slot == "Headwear") {
        wear.headwear = piece;
    } else if (slot == "Shoes") {
        wear.shoes = piece;
    } else if (slot == "Accessories") {
        wear.accessories = piece;
    } else if (slot == "Scepter") {
        wear.scepter = piece;
    }
}

void Collect(const engine::GameObject& o, Wear& wear, float light, int depth) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const engine::GameObject& c = o.child(i);
        // An inactive or destroyed child hides its whole subtree, whereas a renderer that is
        // merely not visible skips only its own piece.
        if (c.IsDestroyed() || !c.activeSelf()) {
            continue;
        }
        if (auto* r = c.GetComponent<engine::MeshRenderer>();
            r && r->visible && r->mesh.str().rfind("Wear", 0) == 0) {
            Take(wear, *r, light);
        }
        // Depth starts at 0, so the search covers three levels below the character: children,
        // grandchildren and their children.
        if (depth < 2) {
            Collect(c, wear, light, depth + 1);
        }
    }
}

} // namespace

Wear WearOf(const engine::GameObject& character, float light) {
    Wear wear;
    Collect(character, wear, light, 0);
    return wear;
}

void DrawUndershirt(Painter& p, const WearPiece& piece, float shoulderY, Rgba skin) {
    // The V of the open collar shows the undershirt instead of the skin.
    const std::array<Point, 3> v{Point{-0.08f, shoulderY}, {0.08f, shoulderY}, {0, shoulderY + 0.16f}};
    // The V is painted even with no undershirt, in the skin colour.
    p.FillPolygon(v, piece.on ? piece.colour : skin);
    if (piece.on && piece.style == "Stripes") {
        // The stripes shorten as the V narrows: at 0.04 down the half-width is 0.044 against the
        // V's 0.06, and at 0.09 it is 0.024 against 0.035.
        for (float y : {0.04f, 0.09f})
            p.StrokeLine({-0.06f + y * 0.4f, shoulderY + y}, {0.06f - y * 0.4f, shoulderY + y}, 0.018f,
                         Shade(piece.colour, 0.6f));
    }
}

void DrawOutwear(Painter& p, const WearPiece& piece, float shoulderY, float hipY) {
    if (!piece.on) {
        return;
    }
    const Rgba body = piece.colour;
    const float bottom = hipY + (piece.style == "Fur" ? 0.2f : 0.12f);
    // Two open fronts over the outfit, with lapels down to the waist.
    for (float side : {-1.0f, 1.0f}) {
        // Multiplying x by side mirrors one outline into the left and right fronts.
        p.FillPolygon(std::array<Point, 5>{Point{0.09f * side, shoulderY},
                                           {0.27f * side, shoulderY},
                                           {0.23f * side, bottom},
                                           {0.08f * side, bottom},
                                           {0.03f * side, shoulderY + 0.24f}},
                      body);
        p.FillPolygon(std::array<Point, 3>{Point{0.09f * side, shoulderY},
                                           {0.15f * side, shoulderY + 0.05f},
                                           {0.04f * side, shoulderY + 0.26f}},
                      piece.style == "Leather" ? Mix(body, Rgba{1, 1, 1, body.a}, 0.25f) : Shade(body, 0.7f));
    }
    if (piece.style == "Fur") {
        // The fur collar comes after both fronts so that it covers their upper edges. The white
        // takes the body's alpha, so a see-through coat is not mixed towards an opaque colour.
        p.FillEllipse({0, shoulderY + 0.02f}, 0.26f, 0.07f, Mix(body, Rgba{1, 1, 1, body.a}, 0.5f));
    }
}

void DrawChain(Painter& p, const WearPiece& piece, float shoulderY) {
    if (!piece.on) {
        return;
    }
    std::array<Point, 9> arc;
    for (std::size_t i = 0; i < arc.size(); ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 8.0f;
        // Nine points trace the lower half of an ellipse, from x = 0.11 through the lowest point,
        // 0.22 below the shoulder, to x = -0.11.
        arc[i] = {0.11f * std::cos(a), shoulderY + 0.02f + 0.2f * std::sin(a)};
    }
    p.StrokePolyline(arc, 0.022f, piece.colour);
    // The centre lies 0.03 below the chain's lowest point, less than either pendant radius, so the
    // pendant always overlaps the chain.
    const Point pendant{0, shoulderY + 0.25f};
    if (piece.style == "Medal") {
        p.FillCircle(pendant, 0.06f, Shade(piece.colour, 0.8f));
        art::Star(p, pendant, 0.045f, Mix(piece.colour, Rgba{1, 1, 1, piece.colour.a}, 0.4f));
    } else {
        p.FillCircle(pendant, 0.04f, piece.colour);
    }
}

void DrawHat(Painter& p, const WearPiece& piece, Point head) {
    if (!piece.on) {
        return;
    }
    const Rgba body = piece.colour;
    const Rgba band = Mix(body, Rgba{1, 1, 1, body.a}, 0.55f);
    // Smaller y is higher, so offsets subtracted from top rise above the head.
    const float top = head.y - 0.2f;
    if (piece.style == "Cap") {
        p.FillEllipse({head.x, top + 0.02f}, 0.21f, 0.12f, body);
        p.FillRect({head.x - 0.21f, top + 0.02f, 0.42f, 0.04f}, body);
        p.FillEllipse({head.x + 0.18f, top + 0.06f}, 0.13f, 0.035f, Shade(body, 0.75f));
    } else if (piece.style == "Fedora") {
        // The brim goes first, so the crown overlaps its middle and the band then lies over the
        // crown.
        p.FillEllipse({head.x, top + 0.06f}, 0.32f, 0.05f, Shade(body, 0.8f));
        p.FillRect({head.x - 0.17f, top - 0.14f, 0.34f, 0.2f}, body, 0.06f);
        p.FillRect({head.x - 0.17f, top - 0.02f, 0.34f, 0.05f}, band);
    } else if (piece.style == "TopHat") {
        p.FillEllipse({head.x, top + 0.06f}, 0.3f, 0.045f, body);
        p.FillRect({head.x - 0.15f, top - 0.32f, 0.3f, 0.38f}, body, 0.02f);
        p.FillRect({head.x - 0.15f, top - 0.04f, 0.3f, 0.06f}, Rgba::FromHex(0xc0392b, body.a));
    } else {
        // A crown.
        p.FillPolygon(std::array<Point, 7>{Point{head.x - 0.18f, top + 0.04f},
                                           {head.x - 0.2f, top - 0.16f},
                                           {head.x - 0.08f, top - 0.06f},
                                           {head.x, top - 0.22f},
                                           {head.x + 0.08f, top - 0.06f},
                                           {head.x + 0.2f, top - 0.16f},
                                           {head.x + 0.18f, top + 0.04f}},
                      body);
        p.FillCircle({head.x, top - 0.05f}, 0.03f, Rgba::FromHex(0xe84393, body.a));
    }
}

void DrawShoe(Painter& p, const WearPiece& piece, Point foot, float side) {
    // Without a piece the foot still gets a plain dark shoe, and the details below are skipped.
    const Rgba body = piece.on ? piece.colour : Rgba::FromHex(0x1e1e24);
    // Side is expected to be -1 or 1 and pushes the shoe outwards from the foot.
    const Point c{foot.x + 0.06f * side, foot.y + 0.02f};
    p.FillEllipse(c, 0.13f, 0.07f, body);
    if (!piece.on) {
        return;
    }
    if (piece.style == "Sneaker") {
        p.FillRect({c.x - 0.13f, c.y + 0.02f, 0.26f, 0.04f}, Rgba::FromHex(0xffffff, body.a), 0.02f);
    } else {
        p.FillEllipse({c.x - 0.03f * side, c.y - 0.03f}, 0.05f, 0.015f, Rgba{1, 1, 1, 0.5f * body.a});
    }
}

void DrawSceptre(Painter& p, const WearPiece& piece, Point hand, double time) {
    if (!piece.on) {
        return;
    }
    const Rgba body = piece.colour;
    const Point top{hand.x + 0.05f, hand.y - 0.42f};
    const Point end{hand.x - 0.03f, hand.y + 0.2f};
    art::Limb(p, end, top, 0.04f, piece.style == "Cane" ? body : Shade(body, 0.75f));
    if (piece.style == "Cane") {
        return;
    }
    // Shine swings between 0.6 and 1, so the glow's alpha runs from 0.21 to 0.35 of the body's.
    const float shine = 0.8f + 0.2f * static_cast<float>(std::sin(time * 5));
    // The glow is painted before the head so that it stays behind it.
    art::Glow(p, top, 0.14f, body.WithAlpha(0.35f * shine * body.a), 3);
    if (piece.style == "Star") {
        art::Star(p, top, 0.09f, body, static_cast<float>(time));
    } else if (piece.style == "Diamond") {
        p.FillPolygon(std::array<Point, 4>{Point{top.x, top.y - 0.09f},
                                           {top.x + 0.07f, top.y},
                                           {top.x, top.y + 0.09f},
                                           {top.x - 0.07f, top.y}},
                      body);
    } else {
        p.FillCircle(top, 0.07f, body);
        p.FillCircle({top.x - 0.02f, top.y - 0.02f}, 0.02f, Rgba{1, 1, 1, 0.6f * body.a});
    }
}

} // namespace render::world
