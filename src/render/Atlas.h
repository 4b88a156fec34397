#pragma once

// Where a backend keeps its pictures: pages (textures, offscreen canvases) holding many small
// pictures each on shelves, plus a page of its own for every large one. A picture is found by a
// 64-bit key. When room runs out the page used longest ago is emptied, never one drawn from in the
// current frame; a picture that cannot get room is drawn directly instead. This class only keeps
// the books: the backend makes, empties and frees the pages it is told about.

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

// A picture's place: its page and its pixels there (the content, without the clear border kept
// around it).
struct AtlasSlot {
    int page = -1;
    int x = 0, y = 0, w = 0, h = 0;
};

// What the atlas asks of its backend.
class AtlasPages {
public:
    virtual ~AtlasPages() = default;
    // A new page of w x h transparent pixels, at the index given (a freed index may come back).
    virtual bool CreatePage(int index, int width, int height) = 0;
    // The page's pictures are gone: make it all transparent again.
    virtual void ClearPage(int index) = 0;
    virtual void DestroyPage(int index) = 0;
};

struct AtlasLimits {
    int pageSize = 1024;         // shared pages are square
    int sharedPages = 8;         // at most this many shared pages
    long largePixels = 16 << 20; // pixels of all large pictures together
    int largeFrom = 256;         // a picture this high (or wider than a page) gets a page of its own
};

class Atlas {
public:
    // Each shared page keeps its top-left corner for a block of white the backend fills in, so
    // plain shapes can use any page's texture.
    static constexpr int kWhiteBlock = 4;
    // Clear pixels kept around every picture, so that filtering never reaches a neighbour.
    static constexpr int kBorder = 1;

    Atlas(AtlasPages& pages, AtlasLimits limits = {});
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The picture's place, marked as used in this frame; null when it is not kept.
    const AtlasSlot* Find(std::uint64_t key);
    // Room for a new picture of w x h pixels under `key` (replacing any kept under it), or nothing
    // when it is too large or every page that could take it is in use in this frame.
    std::optional<AtlasSlot> Allocate(std::uint64_t key, int width, int height);
    // Drops every picture and page.
    void Reset();
    // Drops everything and goes on with other limits.
    void SetLimits(const AtlasLimits& limits) {
        Reset();
        limits_ = limits;
    }
    // A shared page, made if there is none and one may be; -1 when none can be.
    int AnySharedPage();
    // A new frame begins: pages drawn from before it may be emptied again.
    void NextFrame() { ++frame_; }

    const AtlasLimits& limits() const { return limits_; }
    std::size_t Pictures() const { return slots_.size(); }
    int Pages() const;
    // Pictures that had to give their room to others since the atlas was made.
    std::size_t Evictions() const { return evictions_; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        bool live = false;
        bool shared = false;
        int width = 0, height = 0;
        std::vector<Shelf> shelves;
        int top = 0; // the first row no shelf uses yet
        std::uint64_t lastUsed = 0;
        std::vector<std::uint64_t> keys;
    };

    std::optional<AtlasSlot> AllocateShared(int width, int height);
    std::optional<AtlasSlot> AllocateLarge(int width, int height);
    std::optional<AtlasSlot> PlaceOnPage(int index, int width, int height);
    int NewPage(bool shared, int width, int height);
    // Empties (shared) or frees (large) the page used longest ago among those the predicate
    // allows and not used this frame; its index, or -1.
    int Evict(bool shared);
    void Forget(Page& page);
    long LargePixels() const;

    AtlasPages& pages_;
    AtlasLimits limits_;
    std::vector<Page> book_;
    std::unordered_map<std::uint64_t, AtlasSlot> slots_;
    std::uint64_t frame_ = 1;
    std::size_t evictions_ = 0;
};

// Which painting of each slot is there now: a serial number for each painting, by page and place, so
// that a slot painted again with another picture does not look like the one drawn from it before.
class SlotSerials {
public:
    void Painted(const AtlasSlot& slot);
    // 0 for a slot never painted, or forgotten: never the serial it was last drawn with.
    std::uint64_t Of(const AtlasSlot& slot) const;

private:
    std::unordered_map<std::uint64_t, std::uint64_t> serials_;
    std::uint64_t paintings_ = 0;
};

// Mixes values into a picture key (FNV-1a over their bytes).
class KeyMaker {
public:
    explicit KeyMaker(std::uint64_t seed = 14695981039346656037ull) : hash_(seed) {}
    KeyMaker& Bytes(const void* data, std::size_t size);
    template <class T> KeyMaker& Add(const T& value) { return Bytes(&value, sizeof(value)); }
    KeyMaker& Text(std::string_view text) { return Bytes(text.data(), text.size()).Add(text.size()); }
    std::uint64_t Key() const { return hash_; }

private:
    std::uint64_t hash_;
};

} // namespace render
