#pragma once

// Which parts of a target that keeps its pixels from one frame to the next need drawing again. Each
// frame the backend tells it every draw in order: the box of target pixels the draw can touch and a
// hash of everything that decides those pixels. The target is cut into tiles; a tile whose ordered
// list of draws is the same as in the frame before shows the same pixels, so only the other tiles
// are drawn again, under a clip. A game at rest (the character dancing, a counter ticking) changes a
// few tiles a frame, where drawing the whole screen in software costs most of a frame.

#include "render/Painter.h"

#include <cstdint>
#include <vector>

namespace render {

class FrameDamage {
public:
    static constexpr int kTile = 32;
    // Above this many rectangles, the closest are joined: each is one more pass over the draws.
    static constexpr std::size_t kMostRects = 8;
    // A frame that changes more than this share of the tiles is drawn whole, without clips.
    static constexpr float kWholeShare = 0.6f;
    // Every this many frames the target is drawn whole anyway: its pixels may have been lost
    // (a canvas dropped by the browser under memory pressure) without a word to the game.
    static constexpr int kFramesBetweenWhole = 120;

    // Starts a frame on a target of width x height pixels (a new size redraws everything).
    void Begin(int width, int height);
    // One draw, in drawing order. `box` is clipped to the target; a box outside it adds nothing.
    void Add(PixelRect box, std::uint64_t hash);
    // Ends the frame: the rectangles to draw again, in target pixels, none when nothing changed.
    // When Whole() the one rectangle is the whole target.
    const std::vector<PixelRect>& End();
    bool Whole() const { return whole; }
    // The next frame is drawn whole (the target's pixels are gone).
    void Invalidate() { invalid = true; }

    // The box clipped to the target (empty when outside).
    PixelRect OnTarget(PixelRect box) const;

private:
    void JoinClosest();

    int width = 0, height = 0, columns = 0, rows = 0;
    bool invalid = true;
    bool whole = true;
    int framesSinceWhole = 0;
    std::vector<std::uint64_t> tiles, lastTiles;
    std::vector<PixelRect> rects;
};

} // namespace render
