#include "platform/desktop/SdlTextCache.h"

#include "engine/Log.h"
#include "render/RenderLog.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace render {
namespace {

constexpr std::size_t kMaxFonts = 24;

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(kRenderLog,
                           "RENDER: cannot open the font \"" + path + "\"; text will not be drawn");
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

SdlTextCache::SdlTextCache(const FontFiles& files) {
    if (TTF_Init() != 0) {
        engine::Log::Error(kRenderLog, std::string("RENDER: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    ttfStarted = true;
    faceData[0] = ReadFile(files.regular);
    faceData[1] = ReadFile(files.bold);
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, font] : fonts)
        TTF_CloseFont(font);
    if (ttfStarted)
        TTF_Quit();
}

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold, int outlinePx) {
    const auto key = std::make_tuple(pixelSize, bold, outlinePx);
    if (auto found = fonts.find(key); found != fonts.end())
        return found->second;
    const std::vector<unsigned char>& data = faceData[bold ? 1 : 0];
    if (!ttfStarted || data.empty())
        return nullptr;
    if (fonts.size() >= kMaxFonts) {
        // Sizes come and go with animations; dropping all is simpler than tracking use and rare.
        for (auto& [k, font] : fonts)
            TTF_CloseFont(font);
        fonts.clear();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        engine::Log::Error(kRenderLog, std::string("RENDER: cannot load a font face: ") + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outlinePx > 0)
        TTF_SetFontOutline(font, outlinePx);
    fonts.emplace(key, font);
    return font;
}

SDL_Surface* SdlTextCache::Render(std::string_view line, int pixelSize, bool bold, int outlinePx) {
    TTF_Font* font = Font(pixelSize, bold, outlinePx);
    if (!font)
        return nullptr;
    const std::string text(line);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return nullptr; // nothing to draw (only spaces or unknown bytes)
    ++renders;
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888)
        return rendered;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    return converted;
}

int SdlTextCache::Ascent(int pixelSize, bool bold, int outlinePx) {
    TTF_Font* font = Font(pixelSize, bold, outlinePx);
    return font ? TTF_FontAscent(font) + outlinePx : 0;
}

int SdlTextCache::Measure(std::string_view line, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold, 0);
    if (!font)
        return -1;
    const std::string text(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

} // namespace render
