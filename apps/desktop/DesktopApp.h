#pragma once

// The desktop game: the window and its frame loop, and the offscreen screenshot of a scenario.

#include <filesystem>
#include <optional>
#include <string>

namespace desktop {

struct DesktopOptions {
    bool developerMode = false;
    // The network clock's address; empty: the game's default.
    std::string timeUrl;
    // A hand drawn over the game that follows the mouse (for recorded videos).
    bool showCursor = false;
    // The save file; the default one (engine::DefaultSavePath) when empty.
    std::optional<std::filesystem::path> savePath;
    // Write the session into this file as it is played, as a scenario the runner replays.
    std::optional<std::filesystem::path> recordPath;
    // Offscreen: play this scenario and write its last frame here.
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> scenario;
    int width = 1080, height = 1920; // the screenshot's size in pixels
};

// Opens the window and plays until it is closed. Returns the process exit status.
int RunWindow(const DesktopOptions& options);

// Plays the scenario with no display and writes the last frame as a PNG. Exit status 0 when the
// scenario passed and the picture was written, 1 when it failed or could not be written, 2 for a
// malformed scenario file.
int RunScreenshot(const DesktopOptions& options);

} // namespace desktop
