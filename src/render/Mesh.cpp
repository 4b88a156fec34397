/*
 * Builds triangles with soft edges from points in target pixels and appends them to a mesh's
 * vertex and index lists. A fill drops repeated points, works out an outward offset at each
 * corner, pulls the body in by half a pixel and joins it to an outer ring of alpha 0. A stroke
 * does the same across its width with four vertices per point. Indices count from the vertex total
 * when a shape starts, so shapes can follow one another in one mesh. The free functions make curve
 * outlines, split concave polygons into triangles and cut convex ones at gradient stops.
 */
#include "render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace render {
namespace {

constexpr float kFeather = 0.5f;          // half the soft rim, in pixels
// Compared with the squared length of two averaged unit normals, so 1/16 stands for an average of
// length 1/4, whose miter is 4 long.
constexpr float kMiterLimit2 = 1.0f / 16; // corners sharper than this keep a miter of at most 4

Point Sub(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point Plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point Mul(Point a, float s) {
    return {a.x * s, a.y * s};
}
float Cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// A zero vector comes back as zero instead of dividing by nothing.
Point Normalised(Point p) {
    const float len = std::sqrt(Dot(p, p));
    return len > 0 ? Mul(p, 1 / len) : Point{};
}

// Drops points that repeat their predecessor (and a closing point equal to the first).
std::vector<Point> WithoutRepeats(std::span<const Point> points, bool closed) {
    // Each point is compared with the last one kept, not the last one given, so a run of tiny
    // steps still yields a point once they add up. Repeats have to go because an edge without
    // length has no normal to offset along.
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) {
        if (out.empty() || std::fabs(p.x - out.back().x) + std::fabs(p.y - out.back().y) > 1e-3f)
            out.push_back(p);
    }
    if (closed && out.size() > 1 &&
        std::fabs(out.front().x - out.back().x) + std::fabs(out.front().y - out.back().y) <= 1e-3f)
        out.pop_back();
    return out;
}

// The shoelace sum. With y pointing down a positive area means clockwise on screen: (0,0), (1,0),
// (1,1), (0,1) sums to 2 and gives 1.
float SignedArea(std::span<const Point> points) {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i)
        sum += Cross(points[i], points[(i + 1) % points.size()]);
    return sum / 2;
}

// The outward normal of an edge, for a polygon whose signed area has the sign `winding`.
Point EdgeNormal(Point from, Point to, float winding) {
    // For the top edge (0,0) to (1,0) of a clockwise square this is (0,-1), which points up and
    // out. The other winding needs it flipped.
    const Point n = Normalised({to.y - from.y, from.x - to.x});
    return winding >= 0 ? n : Mul(n, -1);
}

// The offset direction at a corner between two unit normals, long enough that moving along it by 1
// moves both edges by 1 (limited at sharp corners).
Point Miter(Point n0, Point n1) {
    // Dividing the average by its squared length gives a vector of length 1 / |m|. At a right
    // angle the normals (1,0) and (0,1) average to (0.5,0.5), len2 is 0.5 and the result is (1,1),
    // one unit out from both edges.
    const Point m = Mul(Plus(n0, n1), 0.5f);
    const float len2 = Dot(m, m);
    // The line folds back on itself and the normals cancel, so there is no direction between them
    // to use.
    if (len2 < 1e-6f)
        return n0;
    return Mul(m, 1 / std::max(len2, kMiterLimit2));
}

// Outward corner offsets of a closed polygon.
std::vector<Point> CornerOffsets(std::span<const Point> points) {
    const float winding = SignedArea(points);
    const size_t n = points.size();
    std::vector<Point> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
        // first point.
        const Point& prev = points[(i + n - 1) % n];
        const Point& next = points[(i + 1) % n];
        offsets[i] = Miter(EdgeNormal(prev, points[i], winding), EdgeNormal(points[i], next, winding));
    }
    return offsets;
}

// Works for either winding: the point is outside only if it lies to the left of one edge and to
// the right of another. A point exactly on an edge counts as inside.
bool InTriangle(Point p, Point a, Point b, Point c) {
    const float d1 = Cross(Sub(b, a), Sub(p, a));
    const float d2 = Cross(Sub(c, b), Sub(p, b));
    const float d3 = Cross(Sub(a, c), Sub(p, c));
    const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNeg && hasPos);
}

} // namespace

// Channels are clamped before rounding, so values outside 0..1 cannot wrap round in a byte. Only
// the alpha channel is scaled by `alpha`; the colour is not premultiplied.
MeshColour ToMeshColour(Rgba colour, float alpha) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a * alpha)};
}

Rgba Shade::At(Point p) const {
    Rgba c = solid;
    if (!stops.empty()) {
        const float t = OffsetAt(p);
        if (t <= stops.front().offset) {
            c = stops.front().colour;
        } else if (t >= stops.back().offset) {
            c = stops.back().colour;
        } else {
            for (size_t i = 1; i < stops.size(); ++i) {
                // The first stop at or past t ends the span that holds it, which relies on stops
                // in rising order. With stops at 0.2 and 0.6, t = 0.3 gives k = 0.25.
                if (t <= stops[i].offset) {
                    const float span = stops[i].offset - stops[i - 1].offset;
                    const float k = span > 0 ? (t - stops[i - 1].offset) / span : 1;
                    c = Rgba::Lerp(stops[i - 1].colour, stops[i].colour, k);
                    break;
                }
            }
        }
    }
    c.a *= alpha;
    return c;
}

int Mesh::Add(Point p, MeshColour colour) {
    vertices.push_back({p.x, p.y, colour, plainU, plainV});
    return static_cast<int>(vertices.size()) - 1;
}

// Both rings must have the same length, with matching corners at matching indices. The outer
// vertices keep the shade's colour at their own place and lose only their alpha, so the edge fades
// without shifting towards another colour.
void Mesh::AddRim(std::span<const Point> inner, std::span<const Point> outer, const Shade& shade) {
    const int base = static_cast<int>(vertices.size());
    const int n = static_cast<int>(inner.size());
    for (int i = 0; i < n; ++i) {
        Add(inner[i], ToMeshColour(shade.At(inner[i])));
        Add(outer[i], ToMeshColour(shade.At(outer[i]).WithAlpha(0)));
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Vertices alternate inner, outer. With base 10 and four corners, i = 3 wraps to j = 0 and
        // joins 16 and 17 back to 10 and 11, closing the ring.
        const int in0 = base + 2 * i, out0 = in0 + 1, in1 = base + 2 * j, out1 = in1 + 1;
        indices.insert(indices.end(), {in0, out0, out1, in0, out1, in1});
    }
}

void Mesh::FillConvex(std::span<const Point> points, const Shade& shade) {
    const std::vector<Point> pts = WithoutRepeats(points, true);
    if (pts.size() < 3)
        return;
    const std::vector<Point> offsets = CornerOffsets(pts);
    std::vector<Point> inner(pts.size()), outer(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        inner[i] = Sub(pts[i], Mul(offsets[i], kFeather));
        outer[i] = Plus(pts[i], Mul(offsets[i], kFeather));
    }
    // A fan from the first vertex covers the ring only because it is convex. Five points make
    // three triangles. Bands that miss the polygon arrive empty and add nothing.
    auto fan = [&](std::span<const Point> ring) {
        if (ring.size() < 3)
            return;
        const int base = static_cast<int>(vertices.size());
        for (const Point& p : ring)
            Add(p, ToMeshColour(shade.At(p)));
        for (int i = 1; i + 1 < static_cast<int>(ring.size()); ++i)
            indices.insert(indices.end(), {base, base + i, base + i + 1});
    };
    if (shade.stops.empty()) {
        fan(inner);
    } else {
        // Between two stops the colour is linear in position, so each band is exact with per-vertex colours.
        constexpr float kFar = std::numeric_limits<float>::max();
        // Before the first stop and after the last the colour is constant, so these outer parts
        // get fans of their own; blending across a stop would smear the flat area.
        fan(ClipConvexToBand(inner, shade, -kFar, shade.stops.front().offset));
        for (size_t i = 1; i < shade.stops.size(); ++i)
            fan(ClipConvexToBand(inner, shade, shade.stops[i - 1].offset, shade.stops[i].offset));
        fan(ClipConvexToBand(inner, shade, shade.stops.back().offset, kFar));
    }
    AddRim(inner, outer, shade);
}

void Mesh::FillSimple(std::span<const Point> points, Rgba colour, float alpha) {
    const std::vector<Point> pts = WithoutRepeats(points, true);
    if (pts.size() < 3)
        return;
    // Triangles are found on the original outline but drawn with the inset points. The indices
    // carry over because inner[i] is always the moved pts[i].
    const std::vector<int> triangles = Triangulate(pts);
    const std::vector<Point> offsets = CornerOffsets(pts);
    std::vector<Point> inner(pts.size()), outer(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        inner[i] = Sub(pts[i], Mul(offsets[i], kFeather));
        outer[i] = Plus(pts[i], Mul(offsets[i], kFeather));
    }
    Shade shade;
    shade.solid = colour;
    shade.alpha = alpha;
    const int base = static_cast<int>(vertices.size());
    const MeshColour c = ToMeshColour(colour, alpha);
    for (const Point& p : inner)
        Add(p, c);
    for (int index : triangles)
        indices.push_back(base + index);
    AddRim(inner, outer, shade);
}

void Mesh::Stroke(std::span<const Point> points, float width, Rgba colour, float alpha, bool closed) {
    // For an open line a last point equal to the first is kept, since it is a real end and not a
    // repeat.
    const std::vector<Point> pts = WithoutRepeats(points, closed);
    const int n = static_cast<int>(pts.size());
    if (n < 2 || (closed && n < 3))
        return;
    // A line thinner than a pixel is drawn one pixel wide and fainter by as much.
    if (width < 1) {
        // Width 0.25 at alpha 0.8 becomes width 1 at alpha 0.2. This also keeps `core` below from
        // going negative.
        alpha *= width;
        width = 1;
    }
    // The solid part reaches `core` to each side and fades out by `rim`. Width 3 gives 1 and 2;
    // width 1 gives 0 and 1, where the two solid vertices meet and only the fades remain.
    const float core = width / 2 - kFeather;
    const float rim = width / 2 + kFeather;
    const MeshColour solid = ToMeshColour(colour, alpha);
    const MeshColour clear = ToMeshColour(colour.WithAlpha(0));
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) {
        // Left-hand normals of the segments before and after this point.
        auto normal = [&](int from, int to) {
            const Point d = Normalised(Sub(pts[to], pts[from]));
            return Point{d.y, -d.x};
        };
        // The end points of an open line have one neighbouring segment, so they take its plain
        // normal and the end is cut square. Other points share a miter between two segments.
        Point offset;
        if (closed)
            offset = Miter(normal((i + n - 1) % n, i), normal(i, (i + 1) % n));
        else if (i == 0)
            offset = normal(0, 1);
        else if (i == n - 1)
            offset = normal(n - 2, n - 1);
        else
            offset = Miter(normal(i - 1, i), normal(i, i + 1));
        // Four vertices per point run across the line: clear, solid, solid, clear. The index loop
        // below depends on this order and count.
        Add(Plus(pts[i], Mul(offset, rim)), clear);
        Add(Plus(pts[i], Mul(offset, core)), solid);
        Add(Sub(pts[i], Mul(offset, core)), solid);
        Add(Sub(pts[i], Mul(offset, rim)), clear);
    }
    // A closed line has one more segment, from the last point back to the first.
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const int a = base + 4 * i, b = base + 4 * ((i + 1) % n);
        // Three strips side by side make a segment: fade, solid core, fade.
        for (int k = 0; k < 3; ++k)
            indices.insert(indices.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
    }
}

// The two triangles share the diagonal from corner 0 to corner 2, so corners given out of order
// would fold the quad.
void Mesh::TexturedQuad(const Point (&corners)[4], MeshColour colour, float u0, float v0, float u1,
                        float v1) {
    const int base = static_cast<int>(vertices.size());
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i].x, corners[i].y, colour, uv[i][0], uv[i][1]});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

// Number of straight pieces for an arc of `turn` radians. A chord spanning angle s bulges r * (1 -
// cos(s / 2)) from its arc, and solving that for a quarter pixel gives `step`. For r = 50 the step
// is about 0.2, so a full circle takes 32 pieces and a quarter turn 8.
int CurveSegments(float radius, float pixelScale, float turn) {
    const float r = radius * pixelScale;
    // A curve this small gets one piece per quarter turn. Leaving here also keeps a zero radius
    // out of the division below.
    if (r <= 0.5f)
        return std::max(1, static_cast<int>(std::ceil(turn / (std::numbers::pi_v<float> / 2))));
    // Each chord may bulge a quarter pixel from the arc.
    const float step = 2 * std::acos(std::max(0.0f, 1 - 0.25f / r));
    // The limits hold for the whole circle; the share for this turn is taken afterwards.
    const int full = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi_v<float> / step)), 12, 256);
    return std::max(1, static_cast<int>(std::ceil(full * turn / (2 * std::numbers::pi_v<float>))));
}

} // namespace

// The larger radius sets the count for both axes. The angle stops one step short of a full turn,
// so the first point is not repeated at the end.
std::vector<Point> EllipsePoints(Point centre, float radiusX, float radiusY, float pixelScale) {
    const int n = CurveSegments(std::max(radiusX, radiusY), pixelScale, 2 * std::numbers::pi_v<float>);
    std::vector<Point> points(n);
    for (int i = 0; i < n; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        points[i] = {centre.x + radiusX * std::cos(angle), centre.y + radiusY * std::sin(angle)};
    }
    return points;
}

// The radius should be at most half the shorter side, or the corner centres pass each other and
// the outline crosses itself.
std::vector<Point> RoundedRectPoints(const Rect& rect, float radius, float pixelScale) {
    if (radius <= 0)
        return {
            {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    const float quarter = std::numbers::pi_v<float> / 2;
    const int n = CurveSegments(radius, pixelScale, quarter);
    // Corner centres clockwise on screen from the top-left, with the angle each arc starts at.
    const Point centres[4] = {{rect.x + radius, rect.y + radius},
                              {rect.Right() - radius, rect.y + radius},
                              {rect.Right() - radius, rect.Bottom() - radius},
                              {rect.x + radius, rect.Bottom() - radius}};
    std::vector<Point> points;
    points.reserve(4 * (n + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Angle pi points left, so the first arc runs from the left edge up to the top edge, and
        // each later corner starts a quarter turn further on.
        const float start = std::numbers::pi_v<float> + quarter * static_cast<float>(corner);
        // Both ends of each arc are included, n + 1 points, because the straight sides run between
        // them. Where a side has no length the two arcs meet in a repeated point, which the fills
        // drop.
        for (int i = 0; i <= n; ++i) {
            const float angle = start + quarter * static_cast<float>(i) / static_cast<float>(n);
            points.push_back(
                {centres[corner].x + radius * std::cos(angle), centres[corner].y + radius * std::sin(angle)});
        }
    }
    return points;
}

// Cuts off one corner at a time whose triangle holds no other point, until three corners are left.
// `ring` lists the corners still uncut, as indices into `points`.
std::vector<int> Triangulate(std::span<const Point> points) {
    const int n = static_cast<int>(points.size());
    std::vector<int> out;
    if (n < 3)
        return out;
    // Multiplying by this sign makes a convex corner turn positive for either winding.
    const float winding = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i)
        ring[i] = i;
    out.reserve(3 * (n - 2));
    size_t i = 0;
    size_t misses = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        const int a = ring[(i + m - 1) % m], b = ring[i % m], c = ring[(i + 1) % m];
        const float turn = Cross(Sub(points[b], points[a]), Sub(points[c], points[b])) * winding;
        // Corners that bend inwards or lie on a straight line are not ears.
        bool ear = turn > 0;
        for (size_t k = 0; ear && k < m; ++k) {
            const int p = ring[k];
            if (p != a && p != b && p != c && InTriangle(points[p], points[a], points[b], points[c]))
                ear = false;
        }
        // A polygon that crosses itself may have no ear left: cut anyway rather than loop for ever.
        if (ear || misses > m) {
            out.insert(out.end(), {a, b, c});
            // With the corner gone, i already stands on the next one, so the search moves on round
            // the outline.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            misses = 0;
        } else {
            ++i;
            ++misses;
        }
        // Stepping past the end or erasing the last corner leaves i equal to the size; this takes
        // it back to the start.
        i %= ring.size();
    }
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

// Walks the outline once for each limit, keeping the points inside and adding one where an edge
// crosses the limit. A convex polygon stays convex under both cuts, so the result can be drawn as
// a fan.
std::vector<Point> ClipConvexToBand(std::span<const Point> points, const Shade& shade, float lo, float hi) {
    std::vector<Point> current(points.begin(), points.end());
    auto clip = [&](auto inside, float bound) {
        std::vector<Point> out;
        const size_t n = current.size();
        for (size_t i = 0; i < n; ++i) {
            const Point& p = current[i];
            const Point& q = current[(i + 1) % n];
            const float tp = shade.OffsetAt(p), tq = shade.OffsetAt(q);
            const bool pin = inside(tp), qin = inside(tq);
            if (pin)
                out.push_back(p);
            if (pin != qin) {
                // One end is inside and the other is not, so tp and tq differ and the division is
                // sound. Offsets 0.2 and 0.6 with bound 0.3 give k = 0.25.
                const float k = (bound - tp) / (tq - tp);
                out.push_back(Plus(p, Mul(Sub(q, p), k)));
            }
        }
        // Replaced only after the walk, since p and q refer into the old outline.
        current = std::move(out);
    };
    clip([lo](float t) { return t >= lo; }, lo);
    if (current.size() >= 3)
        clip([hi](float t) { return t <= hi; }, hi);
    // Fewer than three points enclose no area, so callers see an empty result.
    if (current.size() < 3)
        current.clear();
    return current;
}

} // namespace render
