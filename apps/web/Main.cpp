// tollivar.js / tollivar.wasm: the game in a browser page. The page (index.html) holds a canvas that
// fills the window; this file runs the engine once per animation frame, draws the scene on the canvas,
// feeds it the primary pointer (touch or mouse button 0) and a few keys, keeps the saved game in
// localStorage and tells the game when the page is hidden or shown again.
#include "EmbeddedGameData.h"
#include "WebRestorePointShelf.h"
#include "core/GameLog.h"
#include "core/LaunchOptions.h"
#include "engine/Audio.h"
#include "engine/DeviceLanguage.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RestWatch.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/WebPreferenceBackend.h"
#include "render/SceneRenderer.h"
#include "save/NewerSave.h"
#include "save/SaveVault.h"
#include "scenes/GameData.h"
#include "scenes/GameScenes.h"
#include "scenes/GameStrings.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

// clang-format off

// The page's own hooks (index.html); the wasm side works without them.
// The console shows each line after its subsystem; the page shows the game's text alone.
EM_JS(void, tv_page_log, (int error, const char* category, const char* text), {
    var line = UTF8ToString(text);
    var tagged = "[" + UTF8ToString(category) + "] " + line;
    if (error) {
        console.error(tagged);
        if (window.tollivarPage) window.tollivarPage.showError(line);
    } else {
        console.debug(tagged);
    }
});

EM_JS(void, tv_page_storage, (int failed, const char* reason), {
    if (window.tollivarPage) window.tollivarPage.showStorageProblem(failed ? UTF8ToString(reason) : null);
});

// The bytes go to the page as they are, so the file is the stored text exactly.
EM_JS(int, tv_page_offer_download, (const char* fileName, const char* bytes, int length), {
    if (!window.tollivarPage || !window.tollivarPage.offerDownload) return 0;
    return window.tollivarPage.offerDownload(UTF8ToString(fileName), HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
});

EM_JS(void, tv_page_update_required, (const char* title, const char* text), {
    if (window.tollivarPage) window.tollivarPage.updateRequired(UTF8ToString(title), UTF8ToString(text));
});

EM_JS(void, tv_page_first_frame, (), {
    performance.mark("tollivar-first-frame");
    if (window.tollivarPage) window.tollivarPage.firstFrame();
});

EM_JS(int, tv_page_developer_mode, (), {
    return new URLSearchParams(location.search).has("dev") ? 1 : 0;
});

EM_JS(int, tv_page_verbose, (), {
    return new URLSearchParams(location.search).has("verbose") ? 1 : 0;
});

// pagehide and pageshow have no html5.h callbacks. pagehide is the last moment some browsers report
// before a tab is discarded; pageshow follows a page kept in the back-forward cache coming back.
EM_JS(void, tv_page_listen_pagehide, (), {
    window.addEventListener("pagehide", function() { Module["_tollivar_page_shown"](0); });
    window.addEventListener("pageshow", function() {
        if (!document.hidden) Module["_tollivar_page_shown"](1);
    });
});

// clang-format on

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame longer than this (a stalled tab, a debugger pause) counts as this long.
constexpr double kMaxFrameSeconds = 0.1;

struct Page {
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::AutoFlush> autoFlush;
    std::unique_ptr<save::SaveVault> vault;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::CanvasPainter> painter;
    render::SceneRenderer renderer;
    render::ScreenFit fit;
    int shownW = 0, shownH = 0; // the canvas size the screen was told
    double lastFrameMs = 0;
    bool hidden = false;
    bool looping = false; // the main loop has been started
    bool resting = false; // at rest: paced by a timer, a few frames stepped in each (PaceForRest)
    bool firstFrameDrawn = false;
    bool storageFailed = false;
    bool pointerDown = false;
    long touchId = -1; // the touch that drives the pointer, -1 when none
};

Page* g_page = nullptr;

// A flush that failed is shown on the page until one succeeds again, with what went wrong.
void ReportFlush(bool ok) {
    if (ok == !g_page->storageFailed) {
        return;
    }
    g_page->storageFailed = !ok;
    tv_page_storage(
        ok ? 0 : 1,
        ("your progress could not be saved in this browser: " + g_page->store->LastError()).c_str());
}

// An unreadable save the browser has no room to keep a copy of becomes a download link on the page.
bool OfferDownload(const std::string& fileName, const std::string& text) {
    return tv_page_offer_download(fileName.c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

void FlushNow() {
    ReportFlush(g_page->autoFlush->Now());
}

// The canvas' pixels: its CSS size times the device pixel ratio, but never more than fits in the
// reference screen's size (1080 x 1920, turned with the window), which the browser then scales to
// the page. A phone at device scale 3 draws about as many pixels as one at scale 2.
void FitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    cssW = std::max(cssW, 1.0);
    cssH = std::max(cssH, 1.0);
    const double refW = engine::Screen::width(), refH = engine::Screen::height();
    const bool landscape = cssW > cssH;
    const double boxW = landscape ? std::max(refW, refH) : std::min(refW, refH);
    const double boxH = landscape ? std::min(refW, refH) : std::max(refW, refH);
    const double ratio = std::min({emscripten_get_device_pixel_ratio(), boxW / cssW, boxH / cssH});
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int oldW = 0, oldH = 0;
    emscripten_get_canvas_element_size(kCanvas, &oldW, &oldH);
    if (w != oldW || h != oldH) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
    }
    if (w != g_page->shownW || h != g_page->shownH) {
        g_page->shownW = w;
        g_page->shownH = h;
        engine::Screen::SetWindowSize(w, h);
    }
    g_page->fit = render::FitScreen(w, h, static_cast<float>(refW), static_cast<float>(refH));
}

// Client (CSS) pixels of the page to reference-screen pixels. The canvas sits at the page's top left.
engine::Vector2 ToScreen(double clientX, double clientY) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    const double sx = cssW > 0 ? w / cssW : 1;
    const double sy = cssH > 0 ? h / cssH : 1;
    return g_page->fit.ToReference(static_cast<float>(clientX * sx), static_cast<float>(clientY * sy));
}

// One frame of the game: its step, the play time and the save's clock.
void StepOnce(double dt) {
    g_page->engine->Step(static_cast<float>(dt));
    g_page->vault->AddPlayTime(static_cast<float>(dt));
    if (!g_page->autoFlush->Tick(static_cast<float>(dt))) {
        ReportFlush(false);
    } else if (g_page->storageFailed && !g_page->store->Dirty()) {
        ReportFlush(true);
    }
}

void Draw() {
    engine::Engine& engine = *g_page->engine;
    render::CanvasPainter& painter = *g_page->painter;
    painter.BeginFrame();
    g_page->renderer.Draw(engine, painter, painter.Width(), painter.Height());
    painter.EndFrame();
    if (engine.activeScene() && engine.sceneReady()) {
        if (!g_page->firstFrameDrawn) {
            g_page->firstFrameDrawn = true;
            tv_page_first_frame();
        }
    }
}

// At rest the page gives up its animation frames: a timer brings it back every
// RestWatch::kRestDrawEvery sixtieths of a second, and each time it steps every frame of the time
// gone, one after the other, and draws once. The game still steps every sixtieth of a second; the
// browser composes a quarter of the frames and none in between. A touch, a key or a busy state
// brings the animation frames back.
void PaceForRest(bool rest) {
    if (rest == g_page->resting) {
        return;
    }
    g_page->resting = rest;
    engine::Log::Info(engine::logs::Platform, rest ? "At rest: one frame in " +
                                                         std::to_string(engine::RestWatch::kRestDrawEvery) +
                                                         " drawn"
                                                   : std::string("Awake: every frame drawn"));
    if (rest) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 * engine::RestWatch::kRestDrawEvery / 60);
    } else {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

// The frames a call of Frame stands for: one on animation frames; at rest, those of the time gone.
int FramesIn(double elapsedSeconds) {
    if (!g_page->resting) {
        return 1;
    }
    const long frames = std::lround(elapsedSeconds * 60);
    return static_cast<int>(std::clamp(frames, 1L, 2L * engine::RestWatch::kRestDrawEvery));
}

void Frame() {
    // Hidden, the game neither steps nor draws (a browser that still sends frames to a hidden page
    // gets nothing done in them); it comes back through its pause and resume handlers.
    if (g_page->hidden) {
        return;
    }
    const double now = emscripten_get_now();
    const double elapsed = g_page->lastFrameMs > 0 ? (now - g_page->lastFrameMs) / 1000.0 : 1.0 / 60.0;
    g_page->lastFrameMs = now;
    const int frames = FramesIn(elapsed);
    const double dt = std::min(elapsed / frames, kMaxFrameSeconds);

    FitCanvas();
    for (int i = 0; i < frames; ++i) {
        StepOnce(dt);
    }
    Draw();
    PaceForRest(engine::RestWatch::AtRest(*g_page->engine));
}

void SetHidden(bool hidden) {
    if (hidden == g_page->hidden) {
        return;
    }
    g_page->hidden = hidden;
    g_page->engine->SetApplicationPaused(hidden);
    if (hidden) {
        FlushNow();
        // No frames at all while hidden, whether or not the browser still offers them.
        if (g_page->looping) {
            emscripten_pause_main_loop();
        }
    } else {
        // The animation frames stopped while hidden: the first one back is not a long frame.
        g_page->lastFrameMs = 0;
        if (g_page->looping) {
            PaceForRest(false);
            emscripten_resume_main_loop();
        }
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    engine::InputQueue& input = g_page->engine->input();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        const engine::Vector2 at = ToScreen(touch.clientX, touch.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (g_page->touchId < 0 && !g_page->pointerDown) {
                g_page->touchId = touch.identifier;
                g_page->pointerDown = true;
                input.PointerDown(at);
            }
        } else if (touch.identifier == g_page->touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.PointerMove(at);
            } else {
                input.PointerUp(at);
                g_page->touchId = -1;
                g_page->pointerDown = false;
            }
        }
    }
    // Handled here: no scrolling, zooming or emulated mouse events.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (g_page->touchId >= 0) {
        return EM_FALSE;
    }
    engine::InputQueue& input = g_page->engine->input();
    const engine::Vector2 at = ToScreen(event->clientX, event->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button == 0 && !g_page->pointerDown) {
            g_page->pointerDown = true;
            input.PointerDown(at);
            return EM_TRUE;
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (g_page->pointerDown) {
            input.PointerMove(at);
        } else {
            input.PointerHover(at);
        }
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button == 0 && g_page->pointerDown) {
            g_page->pointerDown = false;
            input.PointerUp(at);
        }
        break;
    default:
        break;
    }
    return EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    if (event->repeat) {
        return EM_FALSE;
    }
    static constexpr struct {
        const char* code;
        engine::Key key;
    } kKeys[] = {
        {"Space", engine::Key::Space},    {"ArrowRight", engine::Key::Right},
        {"ArrowLeft", engine::Key::Left}, {"ArrowUp", engine::Key::Up},
        {"ArrowDown", engine::Key::Down}, {"Escape", engine::Key::Escape},
        {"Enter", engine::Key::Return},   {"Backspace", engine::Key::Backspace},
        {"F1", engine::Key::F1},
    };
    for (const auto& entry : kKeys) {
        if (std::string_view(event->code) == entry.code) {
            if (type == EMSCRIPTEN_EVENT_KEYUP) {
                g_page->engine->input().KeyUp(entry.key);
            } else {
                g_page->engine->input().KeyDown(entry.key);
            }
            return EM_TRUE;
        }
    }
    return EM_FALSE;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_page_shown(int shown) {
    if (g_page) {
        SetHidden(shown == 0);
    }
}

// The page writes the save before it switches to a new version of itself: 1 when it is written.
extern "C" EMSCRIPTEN_KEEPALIVE int tollivar_save_now() {
    if (!g_page || !g_page->autoFlush) {
        return 0;
    }
    FlushNow();
    return g_page->storageFailed ? 0 : 1;
}

// The page's tests: the last frame drawn again whole, to compare with what drawing only its changes left.
extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_redraw_whole() {
    if (g_page && g_page->painter) {
        g_page->painter->RedrawLastFrameWhole();
    }
}

int main() {
    engine::Log::SetEcho(false);
    // The console hears errors; info lines only with ?verbose (thousands of them cost frames).
    engine::Log::SetVerbose(tv_page_verbose() != 0);
    engine::Log::AddSink([](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error || engine::Log::Verbose()) {
            const std::string category(line.category.name());
            tv_page_log(line.level == engine::LogLevel::Error ? 1 : 0, category.c_str(), line.text.c_str());
        }
    });
    LaunchOptions::Current().developerMode = tv_page_developer_mode() != 0;
    // The network clock asks the server the page came from.
    LaunchOptions::Current().timeUrl = "/time";

    static Page page;
    g_page = &page;
    page.store = std::make_unique<engine::PreferenceStore>(std::make_unique<engine::WebPreferenceBackend>(
        engine::WebPreferenceBackend::kDefaultItem, OfferDownload,
        [] { return save::WebRestorePointShelf::DropOldest(); }));
    // The data files are compiled into the page (EmbeddedGameData.cpp, made at build time): the page
    // then needs no file system. Messages name them as the data folder's, "/data/<name>.json".
    const std::shared_ptr<const scenes::GameData> data =
        scenes::GameData::FromTexts("/data", EmbeddedGameData());
    if (save::SavedByANewerVersion(*page.store)) {
        // An older copy of the page (kept by the browser's cache) must not play a newer save: it
        // stops here, having written nothing, until the page is updated. In the browser's language.
        if (data && scenes::InstallStrings(*data)) {
            strings::Strings::Use(strings::FromDeviceCode(engine::DeviceLanguage::Code()));
        }
        tv_page_update_required(save::UpdateToContinue().c_str(), save::NewerSaveExplained().c_str());
        return 0;
    }
    page.autoFlush = std::make_unique<engine::AutoFlush>(*page.store);
    page.vault =
        std::make_unique<save::SaveVault>(*page.store, std::make_unique<save::WebRestorePointShelf>());
    save::SaveVault::Install(page.vault.get());
    page.vault->BeginSession();
    page.engine = std::make_unique<engine::Engine>();
    page.engine->SetPreferences(page.store.get());
    page.painter = std::make_unique<render::CanvasPainter>(kCanvas);
    engine::Screen::SetSize(1080, 1920);

    if (!scenes::RegisterGameScenes(*page.engine, data) || !page.engine->LoadScene(scenes::kBootScene)) {
        engine::Log::Error(gamelog::Boot, "the game could not start");
        return 1;
    }

    // Sound starts with the page's first touch, click or key: browsers allow it no sooner.
    engine::Audio::UsePlatformOutput();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    tv_page_listen_pagehide();
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    // Moves and the release outside the canvas still belong to the drag.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);

    FitCanvas();
    // Driven by requestAnimationFrame; main returns and the page keeps running.
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    g_page->looping = true;
    if (g_page->hidden) {
        emscripten_pause_main_loop();
    }
    return 0;
}
