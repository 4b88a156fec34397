#pragma once

// What a platform provides: the whole list, in one place.
//
// A platform is one folder, src/platform/<name>/, chosen for a build by TOLLIVAR_PLATFORM (the top
// CMakeLists.txt; "desktop" and "web" today). Its CMakeLists.txt adds its sources to the engine
// (tollivar_engine) and the drawing layer (tollivar_render) and links what they need. Only files
// in that folder include the platform's own headers (SDL, emscripten, libcurl...), and nothing
// anywhere asks which platform it is built for: a difference between platforms is a function
// below, or a class behind one of the interfaces named below, never an #ifdef.
//
// A new platform provides:
//
// 1. The functions of this header, one definition each. The engine calls each the first time the
//    service is used and no backend was installed (a test's, the runner's); the sound output only
//    when the app shell asks for it (Audio::UsePlatformOutput). A backend lives until it is
//    replaced, so none may assume it is made once per process. All are called on the main thread.
//
// 2. A painter for the drawing layer: a class implementing render::Painter (render/Painter.h),
//    which the app shell hands to render::SceneRenderer each frame.
//
// 3. Where the player's save is kept: a class implementing engine::PreferenceBackend
//    (engine/PreferenceStore.h), unless the portable engine::FilePreferenceBackend (a file, written
//    whole and renamed into place) serves, as it does on the desktop.
//
// 4. An app shell (apps/<name>/): the program that opens the screen, turns the platform's input
//    into engine::Input, runs the frame loop (Engine::Step, then the scene renderer and the
//    painter), and starts the game's scenes. The shell is the game's, so it lives in apps/, not
//    here; like the platform folder it may include the platform's headers.
//
// A service a platform lacks is still provided, as a backend that does nothing; where a player
// would miss it, it logs once what is missing (no sound device: the game plays in silence; no
// system notifications: a reminder is kept in the schedule only), as the desktop's backends do.
//
// Backends of services that are the same everywhere (the rating prompt, the native alert, the
// services runtime, analytics) are the engine's own and need nothing from a platform.

#include "engine/Audio.h"
#include "engine/Consent.h"
#include "engine/LocalNotifications.h"
#include "engine/Services.h"
#include "engine/TextTransfer.h"

#include <memory>
#include <string>

namespace engine::platform {

// The sound output (Audio). Mixes with engine::AudioMixer, at the output's own rate, and applies
// AudioListener::volume() at each block. Opens the device lazily, at the first sound, so a process
// that plays nothing never opens one; without a device it says so once and stays silent.
std::shared_ptr<AudioBackend> MakeAudioOutput();

// Where the player is (Consent): the device's locale and time zone, answered once per check.
std::shared_ptr<RegionBackend> MakeRegionBackend();

// The language the device's user reads (DeviceLanguage), as the device writes it: the locale on
// the desktop ("de_DE.UTF-8"), the browser's language on the page ("pt-BR"); "" when unknown.
std::string DeviceLanguageCode();

// Reminders (LocalNotifications): keeps the player's consent, and shows a scheduled reminder when
// it is due if the platform can; one of a category replaces the one before it.
std::shared_ptr<NotificationBackend> MakeNotificationBackend();

// Haptic pulses (Haptics); a platform without them does nothing.
std::shared_ptr<HapticsBackend> MakeHapticsBackend();

// Whether the network can be reached now (Network).
std::shared_ptr<NetworkBackend> MakeNetworkBackend();

// Opens an http or https link outside the game (Application::OpenURL): in the system's browser
// or a new tab, never through a shell.
std::shared_ptr<UrlOpener> MakeUrlOpener();

// GET requests (HttpClient), as HttpBackend says: never blocking, within the limits given, https
// with the server verified, `done` called exactly once.
std::shared_ptr<HttpBackend> MakeHttpBackend();

// The clipboard (Clipboard): copies and reads a text, answering on a later frame.
std::shared_ptr<ClipboardBackend> MakeClipboardBackend();

// Files the player keeps (KeptFiles): the desktop keeps them in one folder, the current one until
// the app shell names another with SetKeptFilesFolder (the save's own); the page hands them to the
// browser as downloads and picks them with its file chooser, and ignores the folder.
std::shared_ptr<FileBackend> MakeFileBackend();
void SetKeptFilesFolder(const std::string& folder);

} // namespace engine::platform
