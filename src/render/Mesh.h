#pragma once

// Triangle meshes for painters that draw triangles (the desktop's). Every point given here is in
// target pixels, already transformed. Filled shapes get a one-pixel rim whose outer vertices have
// alpha 0, which gives smooth edges without multisampling.

#include "render/Painter.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

struct MeshColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct MeshVertex {
    float x = 0, y = 0;
    MeshColour colour;
    float u = 0, v = 0;
};

// Colour of a shape at a point: either one colour or a linear gradient between two points.
struct Shade {
    Rgba solid;
    std::span<const GradientStop> stops; // empty for a solid colour
    // The gradient offset at target pixel (x, y) is dx * x + dy * y + d0 (not limited to 0..1).
    float dx = 0, dy = 0, d0 = 0;
    float alpha = 1; // multiplies every colour

    Rgba At(Point p) const;
    float OffsetAt(Point p) const { return dx * p.x + dy * p.y + d0; }
};

MeshColour ToMeshColour(Rgba colour, float alpha = 1);

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    // Where plain shapes sample the texture the mesh is drawn with (a white texel), 0..1.
    float plainU = 0, plainV = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }

    // A convex polygon (either winding), soft-edged.
    void FillConvex(std::span<const Point> points, const Shade& shade);
    // A simple polygon, concave allowed (either winding), soft-edged.
    void FillSimple(std::span<const Point> points, Rgba colour, float alpha);
    // A polyline of the given width in pixels, soft-edged, flat ends, mitred corners.
    void Stroke(std::span<const Point> points, float width, Rgba colour, float alpha, bool closed);
    // A quad showing the texture's part u0..u1, v0..v1: corners in the order top-left, top-right,
    // bottom-right, bottom-left.
    void TexturedQuad(const Point (&corners)[4], MeshColour colour, float u0 = 0, float v0 = 0, float u1 = 1,
                      float v1 = 1);

private:
    // Inner and outer rim rings of a polygon, half a pixel in from and out from its edges.
    void AddRim(std::span<const Point> inner, std::span<const Point> outer, const Shade& shade);
    int Add(Point p, MeshColour colour);
};

// Points of an ellipse or rounded rectangle, before any transform, with enough segments that at
// `pixelScale` target pixels per unit the curve stays within a quarter pixel of the true shape.
std::vector<Point> EllipsePoints(Point centre, float radiusX, float radiusY, float pixelScale);
std::vector<Point> RoundedRectPoints(const Rect& rect, float radius, float pixelScale);

// Triangles (index triples into points) covering a simple polygon, by ear clipping.
std::vector<int> Triangulate(std::span<const Point> points);

// The part of a convex polygon where lo <= shade.OffsetAt(p) <= hi.
std::vector<Point> ClipConvexToBand(std::span<const Point> points, const Shade& shade, float lo, float hi);

} // namespace render
