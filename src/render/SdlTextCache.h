#pragma once

// Text for the SDL backend: the DejaVu faces through SDL2_ttf, and a bounded cache of rendered lines
// as textures, so that text drawn every frame costs one texture lookup. Lines are rendered white and
// tinted by vertex colour when drawn, so a colour change (a blinking label) needs no new texture.

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace render {

struct FontFiles {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0; // pixels
    int ascent = 0;            // pixels from the top of the texture to the baseline
};

class SdlTextCache {
public:
    SdlTextCache(SDL_Renderer* renderer, const FontFiles& files);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The line rendered at this pixel size (with an outline of outlinePx pixels around each glyph
    // when above 0), or nullptr when no font could be loaded or the line has nothing to draw. The
    // texture stays valid until the next call.
    const TextTexture* Get(std::string_view line, int pixelSize, bool bold, int outlinePx);
    // The width of the line at this pixel size without rendering it; -1 without a font.
    int Measure(std::string_view line, int pixelSize, bool bold);

    // At most `entries` lines and `bytes` of texture memory are kept; the least recently used go first.
    void SetLimits(std::size_t entries, std::size_t bytes);
    std::size_t Entries() const { return textures.size(); }
    std::size_t Bytes() const { return bytesUsed; }
    // Lines rendered since the cache was made (misses), for tests and benchmarks.
    std::size_t Renders() const { return renders; }

private:
    struct Entry {
        TextTexture text;
        std::size_t bytes = 0;
        std::list<std::string>::iterator age;
    };

    TTF_Font* Font(int pixelSize, bool bold, int outlinePx);
    void Trim();

    SDL_Renderer* renderer;
    bool ttfStarted = false;
    std::vector<unsigned char> faceData[2]; // regular, bold
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    std::unordered_map<std::string, Entry> textures;
    std::list<std::string> ages; // most recently used first
    std::size_t maxEntries = 512;
    std::size_t maxBytes = 48u << 20;
    std::size_t bytesUsed = 0;
    std::size_t renders = 0;
};

} // namespace render
