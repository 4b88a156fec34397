#pragma once

// The web backend of Painter: an HTML5 canvas' 2D context, one JavaScript call per shape, picture
// or line of text. Pictures live on offscreen canvases (the atlas' pages) and are drawn with
// drawImage; lines of text are pictures too, shadow and outline included, so a line that stays
// the same costs one drawImage a frame. Built only for the web (emscripten). The canvas keeps its
// own size in pixels; the page sets it and the painter follows.
//
// The canvas keeps its pixels from frame to frame, so a frame's drawing is gathered first and handed
// to the canvas when it ends, only where it changed (FrameDamage): a game at rest redraws the few
// tiles the character dances over, not the whole screen. Pictures are painted on their pages at
// once, so every page is ready before the frame draws from it.

#include "render/Atlas.h"
#include "render/FrameDamage.h"
#include "render/Painter.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

class CanvasPainter final : public Painter, private AtlasPages {
public:
    // Draws on the first element matching the CSS selector, or on Module.canvas if none does.
    explicit CanvasPainter(const std::string& canvasSelector = "#canvas");

    // False (logged) when no canvas or no 2D context was found; drawing then does nothing.
    bool Ready() const { return ready; }

    int Width() const override;
    int Height() const override;
    bool PrefersPlainShapes() const override { return true; }
    bool PrefersExactPictures() const override { return true; }
    // Draws the last frame again, whole, over what it left on the canvas: a frame drawn only where
    // it changed must leave the very pixels this does (the page's tests compare them).
    void RedrawLastFrameWhole();

protected:
    void DoClear(Rgba colour) override;
    void DoFillRect(const Rect& rect, Rgba colour, float radius) override;
    void DoFillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                            float radius) override;
    void DoFillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) override;
    void DoFillPolygon(std::span<const Point> points, Rgba colour) override;
    void DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) override;
    void DoDrawTextLine(std::string_view line, float x, float baselineY, const TextStyle& style) override;
    float DoMeasureLine(std::string_view line, float size, bool bold) override;
    void OnClipChanged() override;
    void Flush() override;
    Atlas* PictureAtlas() override { return ready ? &atlas : nullptr; }
    void BeginPicture(const AtlasSlot& slot) override;
    void EndPicture(const AtlasSlot& slot) override;
    void DrawSlot(const AtlasSlot& slot, const Rect& bounds, bool opaque) override;

private:
    // One drawing call of the frame, with the state it was made under, kept until the frame ends.
    enum class Kind : std::uint8_t { Clear, Rect, Gradient, Ellipse, Polygon, Stroke, Text, Slot };
    struct Command {
        Kind kind = Kind::Clear;
        std::array<float, 7> state{}; // transform and alpha
        bool clipped = false;
        PixelRect clip;
        std::array<float, 9> values{}; // the call's numbers, by kind
        Rgba colour;
        std::uint32_t first = 0, count = 0;     // its points, stops or text style in `numbers`
        std::uint32_t textAt = 0, textSize = 0; // its line in `texts`
        std::uint64_t serial = 0;               // which painting of a slot it shows
        PixelRect box;                          // canvas pixels it can touch
        PixelRect covers;                       // canvas pixels it hides whole (an opaque picture)
    };
    // A command for the current state; drawn at once while a picture is painted, else kept.
    Command Make(Kind kind, Rgba colour = {});
    void Submit(Command& command, const Rect& local, float grow);
    // A frame's commands and the numbers and lines they refer to.
    struct Record {
        std::vector<Command> commands;
        std::vector<float> numbers;
        std::string texts; // each line followed by a NUL
        void Clear() {
            commands.clear();
            numbers.clear();
            texts.clear();
        }
    };
    void Issue(const Record& record, const Command& command);
    static std::uint64_t Hash(const Record& record, const Command& command);
    std::uint32_t Keep(std::span<const float> values);
    // Hands a frame's commands to the canvas, each rectangle of damage in turn.
    void DrawDamage(const Record& record);
    // The last command that hides all of `rect` (it and what follows it are all that show there),
    // or nothing when no command does.
    static std::optional<std::size_t> LastCover(const Record& record, const PixelRect& rect);

    bool CreatePage(int index, int width, int height) override;
    void ClearPage(int index) override;
    void DestroyPage(int index) override;
    // Sends the current transform and alpha to the context, unless it has them already.
    void ApplyState() { ApplyState(CurrentTransform()); }
    void ApplyState(const Affine& transform);
    void ApplyState(const std::array<float, 7>& state);
    // The context's state may have changed behind the painter's back (a restore, another page).
    void ForgetState() { sentState.reset(); }
    void DrawLineDirect(std::string_view line, float x, float baselineY, const TextStyle& style);
    // Where a line's left end is, for its anchor and alignment.
    float LineLeft(std::string_view line, float x, const TextStyle& style);
    // What a line drawn directly covers: its glyphs, outline and shadow.
    Rect LineBounds(std::string_view line, float x, float baselineY, const TextStyle& style);
    // The width of a line, measured once and kept.
    float LineWidth(std::string_view line, float size, bool bold);

    bool ready = false;
    std::string text; // NUL-terminated copy of the line being drawn
    Atlas atlas;
    std::unordered_map<std::uint64_t, float> widths;
    // The transform and alpha the context was last given: most shapes follow one under the same.
    std::optional<std::array<float, 7>> sentState;

    Record frame, lastFrame;
    FrameDamage damage;
    SlotSerials slotSerials;
};

} // namespace render
