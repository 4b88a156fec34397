#include "engine/TextTransfer.h"
#include "engine/LogCategory.h"

#include "engine/DeviceAnswers.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {

namespace {

struct Backends {
    std::shared_ptr<ClipboardBackend> clipboard;
    std::shared_ptr<FileBackend> files;
};

Backends& B() {
    static Backends backends;
    return backends;
}

// Hands a backend's answer on to a later frame of the engine running now, once, and refuses a
// text too long for anything the game exchanges.
TextDone Later(TextDone done, const char* what, std::string_view service) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error(logs::Platform,
                   std::string(what) + " is not done: no engine is running to hear the answer");
        return [](TextResult) {};
    }
    std::weak_ptr<MainThreadQueue> queue = engine->mainThreadQueue();
    auto callback = std::make_shared<TextDone>(std::move(done));
    auto answered = std::make_shared<bool>(false);
    return [queue, callback, answered, service](TextResult result) {
        if (*answered) {
            return;
        }
        *answered = true;
        if (result.ok && result.text.size() > kMaxTransferredText) {
            result = {false, {}, "the text is too long (" + std::to_string(result.text.size()) + " bytes)"};
        }
        if (auto q = queue.lock()) {
            q->Post([callback, service, r = std::move(result)]() mutable {
                if (*callback) {
                    if (!service.empty()) {
                        TellDeviceAnswer(service, r.ok, r.ok ? r.text : r.error);
                    }
                    (*callback)(std::move(r));
                }
            });
        }
    };
}

ClipboardBackend& Clip() {
    if (!B().clipboard) {
        B().clipboard = platform::MakeClipboardBackend();
    }
    return *B().clipboard;
}

FileBackend& Files() {
    if (!B().files) {
        B().files = platform::MakeFileBackend();
    }
    return *B().files;
}

} // namespace

void Clipboard::Write(std::string text, TextDone done) {
    Clip().Write(text, Later(std::move(done), "Copying to the clipboard", "clipboard"));
}
void Clipboard::Read(TextDone done) {
    Clip().Read(Later(std::move(done), "Reading the clipboard", "clipboard"));
}
std::shared_ptr<ClipboardBackend> Clipboard::SetBackend(std::shared_ptr<ClipboardBackend> backend) {
    auto previous = std::move(B().clipboard);
    B().clipboard = std::move(backend);
    return previous;
}

void KeptFiles::Keep(std::string fileName, std::string text, TextDone done) {
    Files().Keep(fileName, text, Later(std::move(done), "Keeping a file", "file"));
}
void KeptFiles::KeepUnheard(std::string fileName, std::string text, TextDone done) {
    Files().Keep(fileName, text, Later(std::move(done), "Keeping a file", {}));
}
void KeptFiles::Pick(std::string fileName, TextDone done) {
    Files().Pick(fileName, Later(std::move(done), "Reading a file", "file"));
}
std::shared_ptr<FileBackend> KeptFiles::SetBackend(std::shared_ptr<FileBackend> backend) {
    auto previous = std::move(B().files);
    B().files = std::move(backend);
    return previous;
}

} // namespace engine
