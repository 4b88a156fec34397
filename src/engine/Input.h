#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class Key : std::uint8_t { Space, Right, Left, Up, Down, Escape, Return, Backspace, F1, Count };

// What the platform reports between two frames: pointer events in screen pixels (origin at the
// bottom left, y up, on the reference screen) and keys pressed and released.
class InputQueue {
public:
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    // A mouse moving with no button held: moves only the mouse position, never the pointer.
    void PointerHover(Vector2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);

private:
    friend class Engine;
    struct Event {
        enum Kind : std::uint8_t { Down, Move, Up, Hover } kind;
        Vector2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<Event> events_;
    std::vector<KeyEvent> keys_;
};

// The state of the current frame, read by game code through Input.
struct InputFrame {
    bool pointerDown = false; // held on this frame (the frame it began included, not the one it ended)
    bool began = false;
    bool ended = false;
    Vector2 position{};
    // Where the mouse (or the last touch) is, held or not.
    Vector2 mousePosition{};
    bool keysDown[static_cast<int>(Key::Count)] = {};
    bool keysHeld[static_cast<int>(Key::Count)] = {};
};

// Read access for game code: one primary pointer (touch or mouse button 0) and keys.
class Input {
public:
    static bool PointerBegan();
    static bool PointerHeld();
    static bool PointerEnded();
    static Vector2 PointerPosition();
    static bool GetKeyDown(Key key);
    // Held on this frame (down and not yet released).
    static bool GetKey(Key key);
    // Where the mouse or the last touch is, held or not.
    static Vector2 mousePosition();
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
