#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class Key : std::uint8_t { Space, Right, Left, Up, Down, Escape, Return, Backspace, F1, Count };

// What the platform reports between two frames: pointer events in screen pixels (origin at the
// bottom left, y up, on the reference screen) and keys pressed.
class InputQueue {
public:
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void KeyDown(Key key);

private:
    friend class Engine;
    struct Event {
        enum Kind : std::uint8_t { Down, Move, Up } kind;
        Vector2 position;
    };
    std::vector<Event> events_;
    std::vector<Key> keys_;
};

// The state of the current frame, read by game code through Input.
struct InputFrame {
    bool pointerDown = false; // held on this frame (the frame it began included, not the one it ended)
    bool began = false;
    bool ended = false;
    Vector2 position{};
    bool keysDown[static_cast<int>(Key::Count)] = {};
};

// Read access for game code: one primary pointer (touch or mouse button 0) and keys.
class Input {
public:
    static bool PointerBegan();
    static bool PointerHeld();
    static bool PointerEnded();
    static Vector2 PointerPosition();
    static bool GetKeyDown(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // 1 while a touch is down or ending this frame, else 0.
    static int touchCount();
};

// The screen in reference pixels; the platforms scale the window to it.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

} // namespace engine
