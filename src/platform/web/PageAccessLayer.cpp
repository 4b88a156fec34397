#include "platform/web/PageAccessLayer.h"

#include "engine/Engine.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

// clang-format off

// The page's side is window.tollivarAccess (index.html); without it (a page of the tests that has
// none) nothing is mirrored.
EM_JS(void, tv_access_controls, (const char* throwLabel, const char* swipeLabel), {
    if (window.tollivarAccess) window.tollivarAccess.controls(UTF8ToString(throwLabel), UTF8ToString(swipeLabel));
});

EM_JS(void, tv_access_list, (const char* list), {
    if (window.tollivarAccess) window.tollivarAccess.list(UTF8ToString(list));
});

EM_JS(void, tv_access_say, (const char* sentence), {
    if (window.tollivarAccess) window.tollivarAccess.say(UTF8ToString(sentence));
});

// clang-format on

namespace render {

namespace {

// Fields of an entry, and entries, are parted by the ASCII unit and record separators, which no
// label holds.
constexpr char kField = '\x1f';
constexpr char kEntry = '\x1e';

std::string Px(float value) {
    return std::to_string(std::lround(value));
}

} // namespace

PageAccessLayer::PageAccessLayer(engine::Engine& engine, const char* canvasSelector)
    : engine_(engine), bridge_(engine), canvas_(canvasSelector) {}

void PageAccessLayer::AfterStep(const ScreenFit& fit) {
    bridge_.AfterStep();
    // Named again as a scene starts in another language.
    const auto& labels = engine_.State<engine::StageControlLabels>();
    if (labels.throwLabel != throwSent_ || labels.swipeLabel != swipeSent_) {
        throwSent_ = labels.throwLabel;
        swipeSent_ = labels.swipeLabel;
        tv_access_controls(labels.throwLabel.c_str(), labels.swipeLabel.c_str());
    }
    // The places follow the canvas too (a turned phone, a resized window). Only a change of the
    // list or of the fit is worked out again, and only a change of the text reaches the page.
    const bool fitMoved = fit.scale != lastFit_.scale || fit.offsetX != lastFit_.offsetX ||
                          fit.offsetY != lastFit_.offsetY || fit.targetW != lastFit_.targetW ||
                          fit.targetH != lastFit_.targetH;
    if (bridge_.TakeListChanged() || fitMoved) {
        lastFit_ = fit;
        std::string list = ListText(fit);
        if (list != sent_) {
            sent_ = std::move(list);
            tv_access_list(sent_.c_str());
        }
    }
    for (const std::string& sentence : bridge_.TakeAnnouncements()) {
        tv_access_say(sentence.c_str());
    }
}

// Each entry: id, label, and its box in the page's CSS pixels (left, top, width, height).
std::string PageAccessLayer::ListText(const ScreenFit& fit) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_, &cssW, &cssH);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas_, &w, &h);
    const float toCssX = w > 0 ? static_cast<float>(cssW) / static_cast<float>(w) : 1.0f;
    const float toCssY = h > 0 ? static_cast<float>(cssH) / static_cast<float>(h) : 1.0f;
    std::string text;
    for (const engine::Pressable& p : bridge_.pressables()) {
        // Reference pixels have y up; the canvas' pixels y down.
        const float left = (fit.offsetX + p.rect.min.x * fit.scale) * toCssX;
        const float top = (fit.offsetY + (fit.referenceH - p.rect.max.y) * fit.scale) * toCssY;
        const float width = (p.rect.max.x - p.rect.min.x) * fit.scale * toCssX;
        const float height = (p.rect.max.y - p.rect.min.y) * fit.scale * toCssY;
        if (!text.empty()) {
            text += kEntry;
        }
        text += std::to_string(p.id) + kField + p.label + kField + Px(left) + kField + Px(top) + kField +
                Px(width) + kField + Px(height);
    }
    return text;
}

} // namespace render
