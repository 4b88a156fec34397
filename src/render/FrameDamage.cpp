/*
 * Compares each tile's hash with the one it had a frame earlier and turns the differences into a
 * short list of rectangles. Begin resets the hashes, Add folds a draw into the tiles its box
 * touches, and End compares, merges and then keeps this frame's hashes for the next comparison. A
 * frame must run in that order, with one End. The list End returns is a member that the next End
 * refills.
 */
#include "render/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace render {

void FrameDamage::Begin(int targetWidth, int targetHeight) {
    if (targetWidth != width || targetHeight != height) {
        width = targetWidth;
        height = targetHeight;
        // Rounded up, so a partly covered edge tile counts: 100 pixels give (100 + 31) / 32 = 4
        // columns. A negative size counts as zero.
        columns = (std::max(width, 0) + kTile - 1) / kTile;
        rows = (std::max(height, 0) + kTile - 1) / kTile;
        invalid = true;
    }
    // Every tile starts from the same seed, so an empty tile has a hash too.
    tiles.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 1469598103934665603ull);
}

PixelRect FrameDamage::OnTarget(PixelRect box) const {
    return Intersection(box, {0, 0, width, height});
}

void FrameDamage::Add(PixelRect box, std::uint64_t hash) {
    // Clipping first also keeps the tile indices below within the grid.
    box = OnTarget(box);
    if (box.Empty())
        return;
    // The -1 keeps a box that ends on a tile's edge out of the next tile: x 0 and w 32 touch
    // column 0 only.
    const int c0 = box.x / kTile, c1 = (box.x + box.w - 1) / kTile;
    const int r0 = box.y / kTile, r1 = (box.y + box.h - 1) / kTile;
    for (int r = r0; r <= r1; ++r) {
        std::uint64_t* row = &tiles[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns)];
        // Each step works on the result of the one before, so the order of the draws counts as
        // well as their hashes.
        for (int c = c0; c <= c1; ++c)
            row[c] = (row[c] ^ hash) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
    }
}

const std::vector<PixelRect>& FrameDamage::End() {
    rects.clear();
    // The size test also guards the indexing of lastTiles below.
    const bool redrawAll =
        invalid || lastTiles.size() != tiles.size() || ++framesSinceWhole >= kFramesBetweenWhole;
    std::size_t changed = 0;
    if (!redrawAll) {
        for (std::size_t i = 0; i < tiles.size(); ++i)
            changed += tiles[i] != lastTiles[i] ? 1 : 0;
    }
    // With 100 tiles, 60 changed ones still go through the rectangles; 61 redraw the whole target.
    whole = redrawAll || static_cast<float>(changed) > kWholeShare * static_cast<float>(tiles.size());
    if (whole) {
        framesSinceWhole = 0;
        invalid = false;
        if (width > 0 && height > 0)
            rects.push_back({0, 0, width, height});
    } else if (changed > 0) {
        // Runs of changed tiles along each row, each run grown downwards while the rows below
        // change over exactly the same columns.
        std::vector<char> taken(tiles.size(), 0);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns;) {
                const std::size_t i = static_cast<std::size_t>(r * columns + c);
                if (tiles[i] == lastTiles[i] || taken[i]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns) {
                    const std::size_t j = static_cast<std::size_t>(r * columns + end);
                    if (tiles[j] == lastTiles[j] || taken[j])
                        break;
                    ++end;
                }
                int bottom = r + 1;
                // Only columns c to end - 1 are tested. A row that changed over more columns still
                // extends the run, and its other tiles start runs of their own.
                for (; bottom < rows; ++bottom) {
                    bool same = true;
                    for (int k = c; k < end && same; ++k) {
                        const std::size_t j = static_cast<std::size_t>(bottom * columns + k);
                        same = tiles[j] != lastTiles[j] && !taken[j];
                    }
                    if (!same)
                        break;
                }
                for (int rr = r; rr < bottom; ++rr)
                    for (int k = c; k < end; ++k)
                        taken[static_cast<std::size_t>(rr * columns + k)] = 1;
                // Tiles in the last column or row may reach past the target, so the rectangle is
                // trimmed.
                rects.push_back(OnTarget({c * kTile, r * kTile, (end - c) * kTile, (bottom - r) * kTile}));
                c = end;
            }
        }
        while (rects.size() > kMostRects)
            JoinClosest();
    }
    lastTiles.swap(tiles);
    return rects;
}

// Joins the two rectangles whose union adds the fewest pixels that are in neither.
void FrameDamage::JoinClosest() {
    auto area = [](const PixelRect& r) { return static_cast<long>(r.w) * r.h; };
    long best = std::numeric_limits<long>::max();
    std::size_t bestA = 0, bestB = 1;
    for (std::size_t a = 0; a < rects.size(); ++a) {
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            // Tiles at x 0 and x 64 in one row have a union of 96 x 32 = 3072 pixels, so joining
            // them adds 1024. Overlap lowers the figure, even below zero.
            const long extra = area(Union(rects[a], rects[b])) - area(rects[a]) - area(rects[b]);
            if (extra < best) {
                best = extra;
                bestA = a;
                bestB = b;
            }
        }
    }
    rects[bestA] = Union(rects[bestA], rects[bestB]);
    // bestB is always the higher index, so erasing it leaves bestA in place.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
}

} // namespace render
