#include "DesktopApp.h"

#include "DesktopInput.h"
#include "Screenshot.h"

#include "core/LaunchOptions.h"
#include "engine/Audio.h"
#include "engine/DeviceLanguage.h"
#include "engine/Engine.h"
#include "engine/FileLock.h"
#include "engine/FilePreferenceBackend.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/RestWatch.h"
#include "platform/desktop/SdlPainter.h"
#include "render/SceneRenderer.h"
#include "save/FolderRestorePointShelf.h"
#include "save/NewerSave.h"
#include "save/SaveVault.h"
#include "scenes/GameScenes.h"
#include "scenes/GameStrings.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace desktop {

namespace {

constexpr int kStartWidth = 540;
constexpr int kStartHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame after a long stall (a window drag, a debugger) counts as this much at most.
constexpr float kMaxFrameSeconds = 0.1f;

std::string LastError() {
    const auto& lines = engine::Log::Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->level == engine::LogLevel::Error) {
            return it->text;
        }
    }
    return "no reason was logged";
}

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

// The game's sound while the window is open: SDL's audio device, opened at the first sound and
// closed before SDL shuts down.
struct WindowSound {
    WindowSound() { engine::Audio::UsePlatformOutput(); }
    ~WindowSound() { engine::Audio::SetBackend(nullptr); }
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;
};

// Holds the loop to sixty frames a second. Vsync paces it where the driver has it (the present
// waits and the deadline has passed by then); where it has none (a virtual display, software GL)
// the loop sleeps to a fixed beat rather than a rounded rest of each frame, which ran it faster
// than the screen and drew frames nobody sees.
class FramePacer {
public:
    void WaitForNextFrame() {
        const Clock::time_point now = Clock::now();
        next_ += kFrame;
        // Behind by more than a frame (a stall, a slow machine): start the beat again from now
        // instead of rushing frames to catch up.
        if (next_ < now - kFrame || next_ > now + 2 * kFrame) {
            next_ = now + kFrame;
        }
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    Clock::time_point next_ = Clock::now();
};

class Window {
public:
    Window(SdlSession& sdl, engine::Engine& engine, engine::AutoFlush& autoFlush)
        : sdl_(sdl), engine_(engine), autoFlush_(autoFlush), painter_(sdl.renderer) {}

    void Run() {
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        FramePacer pacer;
        while (!quit_) {
            SDL_Event event;
            if (minimised_) {
                // Nothing runs while the window is down in the task bar; wait for it to come back.
                if (SDL_WaitEventTimeout(&event, 200)) {
                    Handle(event);
                }
            }
            while (SDL_PollEvent(&event)) {
                Handle(event);
            }
            if (quit_ || minimised_) {
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt =
                std::min(static_cast<float>(static_cast<double>(now - last) / frequency), kMaxFrameSeconds);
            last = now;
            TellWindowSize();
            engine_.Step(dt);
            autoFlush_.Tick(dt);
            if (save::SaveVault* vault = save::SaveVault::Current()) {
                vault->AddPlayTime(dt);
            }
            // At rest only some frames are drawn; every one is stepped.
            SayRest(engine::RestWatch::AtRest(engine_));
            if (engine::RestWatch::DrawThisFrame(engine_)) {
                Draw();
            }
            pacer.WaitForNextFrame();
        }
        if (!engine_.applicationPaused()) {
            // Closing the window is the last moment the game hears of: it saves as on a pause.
            engine_.SetApplicationPaused(true);
        }
        autoFlush_.Now();
    }

private:
    // The canvases take the window's shape (engine::Canvas).
    void TellWindowSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_.renderer, &w, &h);
        if (w != windowW_ || h != windowH_) {
            windowW_ = w;
            windowH_ = h;
            engine::Screen::SetWindowSize(w, h);
        }
    }

    void Draw() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_.renderer, &w, &h);
        painter_.BeginFrame();
        renderer_.Draw(engine_, painter_, w, h);
        painter_.EndFrame();
        SDL_RenderPresent(sdl_.renderer);
    }

    engine::Vector2 ToReference(float windowX, float windowY) const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(sdl_.window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_.renderer, &ow, &oh);
        render::ScreenFit fit = renderer_.fit();
        if (fit.scale <= 0) {
            fit = render::FitScreen(ow, oh, static_cast<float>(engine::Screen::width()),
                                    static_cast<float>(engine::Screen::height()));
        }
        return WindowToReference(fit, windowX, windowY, ww, wh, ow, oh);
    }

    // A touch finger's normalised position as a window point.
    engine::Vector2 FingerToReference(float nx, float ny) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sdl_.window, &ww, &wh);
        return ToReference(nx * static_cast<float>(ww), ny * static_cast<float>(wh));
    }

    // Each change between drawing every frame and drawing at rest, in the log (for the tests).
    void SayRest(bool rest) {
        if (rest != resting_) {
            resting_ = rest;
            engine::Log::Info(engine::logs::Platform,
                              rest ? "At rest: one frame in " +
                                         std::to_string(engine::RestWatch::kRestDrawEvery) + " drawn"
                                   : std::string("Awake: every frame drawn"));
        }
    }

    // Minimised or hidden, the game neither steps, draws nor sounds; back, it hears of its return
    // as from the background.
    void HandleWindow(Uint8 event) {
        if ((event == SDL_WINDOWEVENT_MINIMIZED || event == SDL_WINDOWEVENT_HIDDEN) && !minimised_) {
            minimised_ = true;
            engine::Log::Info(engine::logs::Platform, "Window out of sight: the game waits");
            engine_.SetApplicationPaused(true);
            engine::Audio::SetOutputSuspended(true);
            autoFlush_.Now();
        } else if ((event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_SHOWN ||
                    event == SDL_WINDOWEVENT_MAXIMIZED) &&
                   minimised_) {
            minimised_ = false;
            engine::Log::Info(engine::logs::Platform, "Window back in sight: the game goes on");
            engine::Audio::SetOutputSuspended(false);
            engine_.SetApplicationPaused(false);
        }
    }

    void Handle(const SDL_Event& e) {
        engine::InputQueue& input = engine_.input();
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e.window.event);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                input.PointerDown(
                    ToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                const engine::Vector2 at =
                    ToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (mouseDown_) {
                    input.PointerMove(at);
                } else {
                    input.PointerHover(at);
                }
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                input.PointerUp(ToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
            // The first finger is the pointer; others are ignored until it lifts.
            if (!finger_) {
                finger_ = e.tfinger.fingerId;
                input.PointerDown(FingerToReference(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (finger_ && *finger_ == e.tfinger.fingerId) {
                input.PointerMove(FingerToReference(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (finger_ && *finger_ == e.tfinger.fingerId) {
                finger_.reset();
                input.PointerUp(FingerToReference(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                if (auto key = MapKey(e.key.keysym.sym)) {
                    input.KeyDown(*key);
                }
            }
            break;
        case SDL_KEYUP:
            if (auto key = MapKey(e.key.keysym.sym)) {
                input.KeyUp(*key);
            }
            break;
        default:
            break;
        }
    }

    SdlSession& sdl_;
    engine::Engine& engine_;
    engine::AutoFlush& autoFlush_;
    render::SdlPainter painter_;
    render::SceneRenderer renderer_;
    std::optional<SDL_FingerID> finger_;
    bool mouseDown_ = false;
    int windowW_ = 0, windowH_ = 0;
    bool minimised_ = false;
    bool resting_ = false;
    bool quit_ = false;
};

// Mesa's software OpenGL (llvmpipe, what draws where there is no GPU) starts a rasteriser thread
// per core. Eight hold sixty frames a second in a boss battle full of bills at 540 x 960 (four do
// not); on a larger machine the others only add CPU for the same frame (waking them, handing tiles
// over, sharing the cores' caches). A thread count the player set wins; a GPU's driver ignores it.
void LimitSoftwareGlThreads() {
    constexpr unsigned kMostThreads = 8;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kMostThreads)).c_str(), 0);
}

} // namespace

int RunWindow(const DesktopOptions& options) {
    LaunchOptions::Current().developerMode = options.developerMode;
    LaunchOptions::Current().timeUrl = options.timeUrl;
    LaunchOptions::Current().showCursor = options.showCursor;
    // Touches arrive as touches only, and mouse clicks as mouse only: no synthetic doubles.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    LimitSoftwareGlThreads();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "tollivar: no display: " << SDL_GetError() << "\n";
        return 1;
    }
    SdlSession sdl;
    WindowSound sound;
    sdl.window = SDL_CreateWindow("Tollivar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                                  kStartHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl.window) {
        std::cerr << "tollivar: cannot open the window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_SetWindowMinimumSize(sdl.window, 180, 320);
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) {
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl.renderer) {
        std::cerr << "tollivar: cannot draw in the window: " << SDL_GetError() << "\n";
        return 1;
    }

    const std::filesystem::path savePath = options.savePath ? *options.savePath : engine::DefaultSavePath();
    // Two games on one save would each write their own game over the other's.
    std::string lockError;
    const std::optional<engine::FileLock> lock = engine::FileLock::TryHold(savePath, lockError);
    if (!lock) {
        const std::string message = "This game is already open in another window (" + lockError +
                                    "). Close it first: this one neither plays nor saves.";
        std::cerr << "tollivar: " << message << "\n";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tollivar", message.c_str(), sdl.window);
        return 1;
    }
    // The exported game is kept beside the save, where a player looks for it.
    engine::platform::SetKeptFilesFolder(savePath.parent_path().string());
    engine::PreferenceStore store(std::make_unique<engine::FilePreferenceBackend>(savePath));
    if (save::SavedByANewerVersion(store)) {
        // Said before the game starts: in the locale's language, from the data folder's tables.
        if (scenes::EnsureStrings(TOLLIVAR_DATA_DIR)) {
            strings::Strings::Use(strings::FromDeviceCode(engine::DeviceLanguage::Code()));
        }
        const std::string message = save::UpdateToContinue() + ". " + save::NewerSaveExplained();
        std::cerr << "tollivar: " << message << " (" << store.Start().problem << ")\n";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tollivar", message.c_str(), sdl.window);
        return 1;
    }
    engine::AutoFlush autoFlush(store);
    save::SaveVault vault(store, std::make_unique<save::FolderRestorePointShelf>(
                                     save::FolderRestorePointShelf::FolderBeside(savePath)));
    save::SaveVault::Install(&vault);
    vault.BeginSession();
    {
        engine::Engine engine;
        engine.SetPreferences(&store);
        if (!scenes::RegisterGameScenes(engine)) {
            std::cerr << "tollivar: the game's data could not be read: " << LastError() << "\n";
            return 1;
        }
        if (!engine.LoadScene(scenes::kBootScene) || !engine.sceneReady()) {
            std::cerr << "tollivar: the scene \"" << scenes::kBootScene
                      << "\" could not start: " << LastError() << "\n";
            return 1;
        }
        Window window(sdl, engine, autoFlush);
        window.Run();
    }
    // The game's objects are gone (they may have written keys on the way): save once more.
    if (!autoFlush.Now()) {
        std::cerr << "tollivar: the game could not be saved to " << savePath.string() << ": " << LastError()
                  << "\n";
        return 1;
    }
    return 0;
}

int RunScreenshot(const DesktopOptions& options) {
    if (!options.screenshot || !options.scenario) {
        std::cerr << "tollivar: --screenshot and --scenario go together\n";
        return sim::kExitMalformed;
    }
    sim::ParseResult parsed = sim::LoadScenario(*options.scenario);
    if (const auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
        std::cerr << error->Describe() << "\n";
        return sim::kExitMalformed;
    }
    LaunchOptions::Current().showCursor = options.showCursor;
    engine::Log::SetEcho(false);
    ScenarioFrame frame = PlayAndDraw(std::get<sim::Scenario>(parsed), options.width, options.height,
                                      std::cout, options.savePath);
    engine::Log::SetEcho(true);
    if (!frame.image || !frame.painter) {
        std::cerr << "tollivar: nothing was drawn: " << LastError() << "\n";
        return sim::kExitFailed;
    }
    if (!frame.painter->WritePng(options.screenshot->string())) {
        std::cerr << "tollivar: " << LastError() << "\n";
        return sim::kExitFailed;
    }
    if (frame.outcome.stopped || frame.outcome.failed > 0) {
        std::cerr << "tollivar: the scenario did not pass (" << frame.outcome.failed << " failed"
                  << (frame.outcome.stopped ? ", stopped" : "") << "); the frame was written anyway\n";
        return sim::kExitFailed;
    }
    return sim::kExitPassed;
}

} // namespace desktop
