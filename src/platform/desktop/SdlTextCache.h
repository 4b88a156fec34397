#pragma once

// Text for the SDL backend: the DejaVu faces through SDL2_ttf, lines rendered white (tinted by
// vertex colour when drawn, so a colour change needs no new rendering) and measured. The painter
// keeps the rendered lines in its atlas.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace render {

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class SdlTextCache {
public:
    explicit SdlTextCache(const FontFiles& files);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The line in white at this pixel size (with an outline of outlinePx pixels around each glyph
    // when above 0) as a new ARGB8888 surface the caller frees, or null when no font could be
    // loaded or the line has nothing to draw.
    SDL_Surface* Render(std::string_view line, int pixelSize, bool bold, int outlinePx);
    // Pixels from the top of a rendered line to its baseline; 0 without a font.
    int Ascent(int pixelSize, bool bold, int outlinePx);
    // The width of the line at this pixel size without rendering it; -1 without a font.
    int Measure(std::string_view line, int pixelSize, bool bold);

    // Lines rendered since the cache was made, for tests and benchmarks.
    std::size_t Renders() const { return renders; }

private:
    TTF_Font* Font(int pixelSize, bool bold, int outlinePx);

    bool ttfStarted = false;
    std::vector<unsigned char> faceData[2]; // regular, bold
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    std::size_t renders = 0;
};

} // namespace render
