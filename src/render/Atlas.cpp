/*
 * Assigns pictures to rectangles on numbered pages and tells the backend when to make, clear or
 * free one. Allocate picks between a shared page, filled shelf by shelf from the top, and a page
 * of the picture's own size; once the limits are reached, Evict empties the least recently used
 * page of that sort. slots_ and the pages' key lists mirror each other and must change together.
 * NextFrame has to be called between frames, since a page stamped with the current frame number
 * cannot be evicted.
 */
#include "render/Atlas.h"

#include <algorithm>

namespace render {

namespace {
// The longest side of a large page, border included, so a picture may be 4094 pixels long at most.
constexpr int kMaxLargeSide = 4096;
} // namespace

// Order counts: the same values mixed in another order give another key. The raw memory is hashed,
// so a type passed to Add should have no padding bytes, whose contents are not defined.
KeyMaker& KeyMaker::Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;
    }
    return *this;
}

Atlas::Atlas(AtlasPages& pages, AtlasLimits limits) : pages_(pages), limits_(limits) {}

Atlas::~Atlas() = default;

int Atlas::Pages() const {
    return static_cast<int>(std::count_if(book_.begin(), book_.end(), [](const Page& p) { return p.live; }));
}

const AtlasSlot* Atlas::Find(std::uint64_t key) {
    auto found = slots_.find(key);
    if (found == slots_.end()) {
        return nullptr;
    }
    book_[static_cast<std::size_t>(found->second.page)].lastUsed = frame_;
    return &found->second;
}

std::optional<AtlasSlot> Atlas::Allocate(std::uint64_t key, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // The key also leaves its old page's list; otherwise emptying that page later would erase the
    // new slot. The old pixels stay taken until their page is emptied, and the old picture is gone
    // even if no new room is found.
    if (auto old = slots_.find(key); old != slots_.end()) {
        std::erase(book_[static_cast<std::size_t>(old->second.page)].keys, key);
        slots_.erase(old);
    }
    // With the default limits a height of 255 is shared and 256 is large; a width of 1022 still
    // fits a shared page with its border, 1023 does not.
    const bool large = height >= limits_.largeFrom || width + 2 * kBorder > limits_.pageSize;
    std::optional<AtlasSlot> slot = large ? AllocateLarge(width, height) : AllocateShared(width, height);
    if (slot) {
        Page& page = book_[static_cast<std::size_t>(slot->page)];
        page.lastUsed = frame_;
        page.keys.push_back(key);
        slots_[key] = *slot;
    }
    return slot;
}

std::optional<AtlasSlot> Atlas::PlaceOnPage(int index, int width, int height) {
    Page& page = book_[static_cast<std::size_t>(index)];
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    if (w > page.width || h > page.height) {
        return std::nullopt;
    }
    // The lowest shelf that takes it without wasting more than half its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // A picture 20 high with its border takes shelves from 20 to 32 high (20 + 10 + 2), so
        // small pictures do not use up tall shelves.
        if (shelf.height >= h && shelf.height <= h + h / 2 + 2 && shelf.x + w <= page.width &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        if (page.top + h > page.height) {
            return std::nullopt;
        }
        page.shelves.push_back({page.top, h, 0});
        page.top += h;
        best = &page.shelves.back();
    }
    AtlasSlot slot{index, best->x + kBorder, best->y + kBorder, width, height};
    best->x += w;
    return slot;
}

int Atlas::NewPage(bool shared, int width, int height) {
    int index = 0;
    // The index of a freed page is used again before the book grows. If the backend fails below,
    // the entry stays dead and can be tried again.
    while (index < static_cast<int>(book_.size()) && book_[static_cast<std::size_t>(index)].live) {
        ++index;
    }
    if (index == static_cast<int>(book_.size())) {
        book_.emplace_back();
    }
    if (!pages_.CreatePage(index, width, height)) {
        return -1;
    }
    Page& page = book_[static_cast<std::size_t>(index)];
    page = Page{};
    page.live = true;
    page.shared = shared;
    page.width = width;
    page.height = height;
    // Shared pages leave their first 5 rows free for the white block and its border; a large page
    // has no such block and starts at 0.
    page.top = shared ? kWhiteBlock + kBorder : 0;
    return index;
}

int Atlas::AnySharedPage() {
    for (std::size_t i = 0; i < book_.size(); ++i) {
        if (book_[i].live && book_[i].shared) {
            // Stamped so that the page is not emptied while this frame draws from it.
            book_[i].lastUsed = frame_;
            return static_cast<int>(i);
        }
    }
    if (limits_.sharedPages <= 0) {
        return -1;
    }
    const int index = NewPage(true, limits_.pageSize, limits_.pageSize);
    if (index >= 0) {
        book_[static_cast<std::size_t>(index)].lastUsed = frame_;
    }
    return index;
}

std::optional<AtlasSlot> Atlas::AllocateShared(int width, int height) {
    int shared = 0;
    for (std::size_t i = 0; i < book_.size(); ++i) {
        if (book_[i].live && book_[i].shared) {
            ++shared;
            if (auto slot = PlaceOnPage(static_cast<int>(i), width, height)) {
                return slot;
            }
        }
    }
    int index =
        shared < limits_.sharedPages ? NewPage(true, limits_.pageSize, limits_.pageSize) : Evict(true);
    if (index < 0) {
        return std::nullopt;
    }
    return PlaceOnPage(index, width, height);
}

long Atlas::LargePixels() const {
    long sum = 0;
    for (const Page& page : book_) {
        if (page.live && !page.shared) {
            sum += static_cast<long>(page.width) * page.height;
        }
    }
    return sum;
}

std::optional<AtlasSlot> Atlas::AllocateLarge(int width, int height) {
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    const long pixels = static_cast<long>(w) * h;
    if (w > kMaxLargeSide || h > kMaxLargeSide || pixels > limits_.largePixels) {
        return std::nullopt;
    }
    // Each turn frees one large page or gives up, so the loop ends. The check above has already
    // made sure that the picture fits the budget by itself.
    while (LargePixels() + pixels > limits_.largePixels) {
        if (Evict(false) < 0) {
            return std::nullopt;
        }
    }
    const int index = NewPage(false, w, h);
    if (index < 0) {
        return std::nullopt;
    }
    return PlaceOnPage(index, width, height);
}

void Atlas::Forget(Page& page) {
    for (std::uint64_t key : page.keys) {
        slots_.erase(key);
    }
    evictions_ += page.keys.size();
    page.keys.clear();
    page.shelves.clear();
    page.top = page.shared ? kWhiteBlock + kBorder : 0;
}

int Atlas::Evict(bool shared) {
    int oldest = -1;
    for (std::size_t i = 0; i < book_.size(); ++i) {
        const Page& page = book_[i];
        // A page used in this frame is passed over, because draws from it may still be waiting. Of
        // pages equally old, the one with the lowest index goes.
        if (page.live && page.shared == shared && page.lastUsed < frame_ &&
            (oldest < 0 || page.lastUsed < book_[static_cast<std::size_t>(oldest)].lastUsed)) {
            oldest = static_cast<int>(i);
        }
    }
    if (oldest < 0) {
        return -1;
    }
    Page& page = book_[static_cast<std::size_t>(oldest)];
    Forget(page);
    // Shared pages have one size and stay live for the next picture; a large page was cut to its
    // picture, so it is freed.
    if (shared) {
        pages_.ClearPage(oldest);
    } else {
        page.live = false;
        pages_.DestroyPage(oldest);
    }
    return oldest;
}

void Atlas::Reset() {
    for (std::size_t i = 0; i < book_.size(); ++i) {
        if (book_[i].live) {
            Forget(book_[i]);
            book_[i].live = false;
            pages_.DestroyPage(static_cast<int>(i));
        }
    }
    slots_.clear();
}

namespace {
// Slots are forgotten now and then, all at once: a forgotten one is drawn again, which is all it costs.
constexpr std::size_t kMostSerials = 1 << 16;
} // namespace

void SlotSerials::Painted(const AtlasSlot& slot) {
    if (serials_.size() >= kMostSerials)
        serials_.clear();
    // Counting starts at 1, which leaves 0 for unknown slots, and goes on after the map is
    // cleared, so a serial is not given out twice.
    serials_[KeyMaker().Add(slot).Key()] = ++paintings_;
}

std::uint64_t SlotSerials::Of(const AtlasSlot& slot) const {
    const auto found = serials_.find(KeyMaker().Add(slot).Key());
    return found == serials_.end() ? 0 : found->second;
}

} // namespace render
