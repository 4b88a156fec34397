#pragma once

#include <string>

// How the game was launched. Developer mode turns on the developer keys (pass a step, pass a
// level, jump to level 9); it is off unless the platform was started with it. The hand cursor is a
// pointer drawn over the game that follows the mouse, for recorded videos (the desktop's --cursor).
struct LaunchOptions {
    bool developerMode = false;
    // The network clock's address when the platform says where its time server is; empty: the
    // game's default.
    std::string timeUrl;
    bool showCursor = false;

    static LaunchOptions& Current() {
        static LaunchOptions options;
        return options;
    }
};
