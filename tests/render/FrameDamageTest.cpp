/*
 * Feeds lists of draws to FrameDamage frame by frame and checks which rectangles it asks to have
 * drawn again. A draw is a box and a hash, and a frame is compared with the one before it, so most
 * tests first settle one scene and then submit a changed one. Expected rectangles are aligned to
 * 32-pixel tiles and kept inside the target. Whole() tells a full redraw from a partial one.
 */
#include "render/FrameDamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using render::FrameDamage;
using render::PixelRect;

constexpr int kW = 320, kH = 640; // 10 x 20 tiles

// The hash stands for how the box is drawn: same box with another hash counts as a change.
struct Draw {
    PixelRect box;
    std::uint64_t hash;
};

// Runs one complete frame: Begin, the draws from back to front, End. The result is a reference, so
// callers finish reading it before they run another frame on the same damage.
const std::vector<PixelRect>& Frame(FrameDamage& damage, const std::vector<Draw>& draws, int w = kW, int h = kH) {
    damage.Begin(w, h);
    for (const Draw& draw : draws)
        damage.Add(draw.box, draw.hash);
    return damage.End();
}

// A backdrop over everything, then the things on it.
std::vector<Draw> Scene(std::vector<Draw> things) {
    // The backdrop goes first, beneath the rest, and keeps hash 1 in every scene, so it never
    // causes damage itself.
    things.insert(things.begin(), Draw{{0, 0, kW, kH}, 1});
    return things;
}

// Right and bottom edges are exclusive: a rectangle at 0 with width 32 covers x = 31 but not 32.
bool Covers(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return true;
    return false;
}

// Adds up plain areas, so pixels shared by two rectangles would count twice.
long Area(const std::vector<PixelRect>& rects) {
    long area = 0;
    for (const PixelRect& r : rects)
        area += static_cast<long>(r.w) * r.h;
    return area;
}

// A damage that has seen `draws` once (its first frame is whole).
FrameDamage Settled(const std::vector<Draw>& draws) {
    FrameDamage damage;
    Frame(damage, draws);
    return damage;
}

// With no earlier frame to compare against, everything is drawn; the same scene again then yields
// an empty list.
TEST(FrameDamageTest, FirstFrameIsWholeAndAnUnchangedOneIsNothing) {
    FrameDamage damage;
    const auto scene = Scene({{{40, 40, 20, 20}, 5}});
    const auto& first = Frame(damage, scene);
    EXPECT_TRUE(damage.Whole());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (PixelRect{0, 0, kW, kH}));
    EXPECT_TRUE(Frame(damage, scene).empty());
    EXPECT_FALSE(damage.Whole());
}

// Each case: the draws over the backdrop in the frame before and now, and points that must be drawn
// again and points that must not.
struct Change {
    const char* what;
    std::vector<Draw> before, now;
    std::vector<std::pair<int, int>> redrawn, kept;
};

TEST(FrameDamageTest, RedrawsWhereDrawsChangedAndNowhereElse) {
    // Kept points are chosen to catch overdrawing. In the first case (150, 150) lies inside the
    // box that would enclose both the old and the new sprite, so joining the two places into one
    // rectangle fails. In the swap the boxes span x 0 to 64 and 32 to 96, which puts (40, 10) in
    // their overlap.
    const std::vector<Change> cases = {
        {"a moved sprite: where it was and where it is",
         {{{40, 40, 20, 20}, 5}},
         {{{200, 300, 20, 20}, 5}},
         {{45, 45}, {205, 305}},
         {{150, 150}, {5, 600}}},
        {"the same box drawn another way (colour, transform, picture)",
         {{{40, 40, 20, 20}, 5}},
         {{{40, 40, 20, 20}, 6}},
         {{50, 50}},
         {{200, 300}}},
        {"two overlapping draws swapped in order: where they overlap",
         {{{0, 0, 64, 32}, 7}, {{32, 0, 64, 32}, 8}},
         {{{32, 0, 64, 32}, 8}, {{0, 0, 64, 32}, 7}},
         {{40, 10}},
         {{5, 100}, {200, 10}}},
        {"a draw gone",
         {{{100, 100, 10, 10}, 9}},
         {},
         {{105, 105}},
         {{5, 5}}},
        {"a draw that appears",
         {},
         {{{300, 600, 10, 10}, 9}},
         {{305, 605}},
         {{5, 5}}},
    };
    for (const Change& c : cases) {
        FrameDamage damage = Settled(Scene(c.before));
        const auto& rects = Frame(damage, Scene(c.now));
        EXPECT_FALSE(damage.Whole()) << c.what;
        for (auto [x, y] : c.redrawn)
            EXPECT_TRUE(Covers(rects, x, y)) << c.what << ": " << x << ", " << y;
        for (auto [x, y] : c.kept)
            EXPECT_FALSE(Covers(rects, x, y)) << c.what << ": " << x << ", " << y;
    }
}

TEST(FrameDamageTest, ManyScatteredChangesJoinIntoFewRectanglesThatCoverThemAll) {
    std::vector<Draw> before, now;
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < 30; ++i) {
        // Spreads the boxes over the target while keeping them inside it: x is at most 299 and y
        // at most 619, plus 8 pixels. For i = 4 the box is at (88, 224).
        const int x = (i * 97) % 300, y = (i * 211) % 620;
        before.push_back({{x, y, 8, 8}, 100u + i});
        now.push_back({{x, y, 8, 8}, 200u + i});
        points.emplace_back(x + 4, y + 4);
    }
    FrameDamage damage = Settled(Scene(before));
    const auto& rects = Frame(damage, Scene(now));
    // A whole redraw would be one rectangle covering every point, and the checks below would prove
    // nothing about joining.
    ASSERT_FALSE(damage.Whole());
    EXPECT_LE(rects.size(), FrameDamage::kMostRects);
    for (auto [x, y] : points)
        EXPECT_TRUE(Covers(rects, x, y)) << x << ", " << y;
    for (const PixelRect& r : rects) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, kW);
        EXPECT_LE(r.y + r.h, kH);
    }
}

TEST(FrameDamageTest, ARowOfChangedTilesIsOneRectangle) {
    FrameDamage damage = Settled(Scene({{{0, 100, kW, 10}, 3}}));
    const auto& rects = Frame(damage, Scene({{{0, 100, kW, 10}, 4}}));
    ASSERT_EQ(rects.size(), 1u);
    // The box spans y 100 to 110, inside the tile row from 96 to 128, so the ten changed tiles
    // come back as one full-width strip 32 high.
    EXPECT_EQ(rects[0], (PixelRect{0, 96, kW, 32}));
    EXPECT_EQ(Area(rects), kW * 32L);
}

TEST(FrameDamageTest, DrawsWholeWhenMostChangedTheSizeChangedOrThePixelsWereLost) {
    const auto scene = Scene({{{40, 40, 20, 20}, 5}});
    {
        FrameDamage damage = Settled(scene);
        // 640 * 7 / 10 is 448 rows, or 14 of the 20 tile rows; the old sprite's place lies within
        // them.
        Frame(damage, Scene({{{0, 0, kW, kH * 7 / 10}, 2}}));
        EXPECT_TRUE(damage.Whole()) << "seven tenths of the screen changed";
    }
    {
        FrameDamage damage = Settled(scene);
        const auto& rects = Frame(damage, scene, kW + 1, kH);
        EXPECT_TRUE(damage.Whole()) << "a wider target";
        ASSERT_EQ(rects.size(), 1u);
        // The full rectangle follows the new width of 321 exactly and is not rounded up to whole
        // tiles.
        EXPECT_EQ(rects[0], (PixelRect{0, 0, kW + 1, kH}));
    }
    {
        FrameDamage damage = Settled(scene);
        // The scene itself stays the same, so the whole frame can come from this call alone, and
        // the frame after it is partial again.
        damage.Invalidate();
        Frame(damage, scene);
        EXPECT_TRUE(damage.Whole()) << "invalidated";
        Frame(damage, scene);
        EXPECT_FALSE(damage.Whole()) << "only once";
    }
    {
        FrameDamage damage = Settled(scene);
        int whole = 0;
        // The whole first frame was spent in Settled and is not counted; these two come while
        // nothing changes.
        for (int frame = 0; frame < 2 * FrameDamage::kFramesBetweenWhole; ++frame) {
            Frame(damage, scene);
            whole += damage.Whole() ? 1 : 0;
        }
        EXPECT_EQ(whole, 2) << "a whole frame now and then, however still the game is";
    }
}

TEST(FrameDamageTest, BoxesOutsideTheTargetAddNothing) {
    FrameDamage damage = Settled(Scene({}));
    // The three boxes end at -10, start exactly on the right edge, and start 5 pixels below the
    // bottom, so none touches a pixel.
    EXPECT_TRUE(Frame(damage, Scene({{{-50, -50, 40, 40}, 9}, {{kW, 0, 10, 10}, 9}, {{0, kH + 5, 10, 10}, 9}}))
                    .empty());
    // This box reaches from -50 to 10 on both axes; clipped it is 10 by 10 pixels, which widens to
    // the first tile. The outside boxes that vanish in this frame add nothing either.
    const auto& rects = Frame(damage, Scene({{{-50, -50, 60, 60}, 9}}));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (PixelRect{0, 0, 32, 32}));
}

} // namespace
