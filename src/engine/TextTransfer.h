#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Texts the player carries out of the app and back: the clipboard, and files the player keeps
// (a download on the page, a file on the desktop) or picks to read. Like every device service,
// a static facade over an installable backend (the platform's own by default, another in tests).

struct TextResult {
    bool ok = false;
    std::string text;  // what was read (a read), or where it went (a file kept), when ok
    std::string error; // what went wrong when not
};

using TextDone = std::function<void(TextResult)>;

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Each calls `done` once, on the main thread, now or later (the page's clipboard answers later).
    virtual void Write(const std::string& text, TextDone done) = 0;
    virtual void Read(TextDone done) = 0;
};

class FileBackend {
public:
    virtual ~FileBackend() = default;
    // Hands `text` to the player as a file named `fileName`; `done` says where it went.
    virtual void Keep(const std::string& fileName, const std::string& text, TextDone done) = 0;
    // Lets the player pick a file and reads it (the desktop reads the file `fileName` it keeps).
    virtual void Pick(const std::string& fileName, TextDone done) = 0;
};

// The callbacks run on the main thread at the start of a later frame of the engine running now,
// never inside the call; if that engine is gone by then, they never run.
class Clipboard {
public:
    static void Write(std::string text, TextDone done);
    static void Read(TextDone done);
    static std::shared_ptr<ClipboardBackend> SetBackend(std::shared_ptr<ClipboardBackend> backend);
};

class KeptFiles {
public:
    static void Keep(std::string fileName, std::string text, TextDone done);
    // The same for a file the session's recorder keeps of itself (a replay): its answer is no
    // answer the game met, so DeviceAnswers does not hear it and the recording leaves it out.
    static void KeepUnheard(std::string fileName, std::string text, TextDone done);
    static void Pick(std::string fileName, TextDone done);
    static std::shared_ptr<FileBackend> SetBackend(std::shared_ptr<FileBackend> backend);
};

// Texts longer than this are refused by every read: nothing the game exchanges comes near it.
inline constexpr std::size_t kMaxTransferredText = 1024 * 1024;

} // namespace engine
