#include "render/SdlTextCache.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace render {
namespace {

constexpr std::size_t kMaxFonts = 24;

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("RENDER: cannot open the font \"" + path + "\"; text will not be drawn");
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Key(std::string_view line, int pixelSize, bool bold, int outlinePx) {
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(outlinePx) + "|";
    key.append(line);
    return key;
}

} // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer_, const FontFiles& files) : renderer(renderer_) {
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("RENDER: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    ttfStarted = true;
    faceData[0] = ReadFile(files.regular);
    faceData[1] = ReadFile(files.bold);
}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : textures)
        SDL_DestroyTexture(entry.text.texture);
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
        // This closes fonts handed out earlier, so a pointer from Font must not be kept across
        // another call to it.
        fonts.clear();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        engine::Log::Error(std::string("RENDER: cannot load a font face: ") + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outlinePx > 0)
        TTF_SetFontOutline(font, outlinePx);
    fonts.emplace(key, font);
    return font;
}

const TextTexture* SdlTextCache::Get(std::string_view line, int pixelSize, bool bold, int outlinePx) {
    std::string key = Key(line, pixelSize, bold, outlinePx);
    if (auto found = textures.find(key); found != textures.end()) {
        ages.splice(ages.begin(), ages, found->second.age);
        return &found->second.text;
    }
    TTF_Font* font = Font(pixelSize, bold, outlinePx);
    if (!font)
        return nullptr;
    const std::string text(line);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return nullptr; // nothing to draw (only spaces or unknown bytes)
    ++renders;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Entry entry;
    entry.text = {texture, surface->w, surface->h, TTF_FontAscent(font) + outlinePx};
    entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (!texture) {
        engine::Log::Error(std::string("RENDER: cannot make a texture for a line of text: ") +
                           SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    ages.push_front(key);
    entry.age = ages.begin();
    bytesUsed += entry.bytes;
    auto [it, added] = textures.emplace(std::move(key), entry);
    Trim();
    // Trim never drops the newest entry, so `it` is still valid.
    return &it->second.text;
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

void SdlTextCache::SetLimits(std::size_t entries, std::size_t bytes) {
    maxEntries = std::max<std::size_t>(entries, 2);
    maxBytes = bytes;
    Trim();
}

void SdlTextCache::Trim() {
    while (textures.size() > 2 && (textures.size() > maxEntries || bytesUsed > maxBytes)) {
        auto found = textures.find(ages.back());
        bytesUsed -= found->second.bytes;
        SDL_DestroyTexture(found->second.text.texture);
        textures.erase(found);
        ages.pop_back();
    }
}

} // namespace render
