#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class Key : std::uint8_t { Space, Right, Left, Up, Down, Escape, Return, Backspace, F1, Count };

// One event as the platform handed it to the input queue, kept for a recorder of the session.
struct QueuedInput {
    enum class Kind : std::uint8_t { Down, Move, Up, Hover, KeyDown, KeyUp };
    Kind kind = Kind::Down;
    Vector2 position{};   // pointer events
    Key key = Key::Space; // key events
};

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
    // Every event queued from now on is also appended to `journal` (null: none is kept).
    void SetJournal(std::vector<QueuedInput>* journal) { journal_ = journal; }

private:
    friend class Engine;
    void Note(QueuedInput::Kind kind, Vector2 position, Key key = Key::Space) {
        if (journal_) {
            journal_->push_back({kind, position, key});
        }
    }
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
    std::vector<QueuedInput>* journal_ = nullptr;
};

// The state of the current frame, read by game code through Input.
struct InputFrame {
    bool pointerDown = false; // held on this frame (the frame it began included, not the one it ended)
    bool began = false;
    bool ended = false;
    Vector2 position{};
    // Where the mouse (or the last touch) is, held or not.
    Vector2 mousePosition{};
    // The touch under way (or ending) began on a widget that claims touches (ClaimsTouches): game
    // code does not see it, only the UI's event system does.
    bool claimed = false;
    bool keysDown[static_cast<int>(Key::Count)] = {};
    bool keysHeld[static_cast<int>(Key::Count)] = {};
};

// Read access for game code: one primary pointer (touch or mouse button 0) and keys. A touch that
// began on a widget claiming touches is not seen here at all (see ClaimsTouches).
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
    // Every touch, claimed ones included: what the UI's event system reads.
    static const InputFrame& Unclaimed();
};

// The screen in reference pixels. The game's rules, the pointer and the scenario runner work on
// this reference screen (1080 x 1920), whatever the window's shape: the platforms fit it into the
// window as large as it goes, centred, and the window shows more around it on the side that has
// room (above and below on a tall phone, left and right in a wide window). The visible area is
// that whole window in reference pixels; pointer positions there may lie outside the reference.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // The window's size in pixels (its shape is what counts), as the platform last told it;
    // 0 x 0 (the start) means the window has the reference's shape.
    static void SetWindowSize(int pixelsWide, int pixelsHigh);
    // The window's size as last told; 0 x 0 when never told.
    static int windowWidth();
    static int windowHeight();
    // The part of the plane the window shows, in reference pixels (origin bottom left, y up):
    // the reference screen itself when the window has its shape.
    static Vector2 visibleMin();
    static Vector2 visibleMax();
};

} // namespace engine
