#pragma once

#include <string>

// How the game was launched. Developer mode turns on the developer keys (pass a step, pass a
// level, jump to level 9); it is off unless the platform was started with it.
struct LaunchOptions {
    bool developerMode = false;
    // The network clock's address when the platform says where its time server is; empty: the
    // game's default.
    std::string timeUrl;

    static LaunchOptions& Current() {
        static LaunchOptions options;
        return options;
    }
};
