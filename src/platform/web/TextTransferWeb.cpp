// The web page's clipboard and files: the asynchronous clipboard API, with the older copy command
// and a paste field as fallbacks where it is missing or refused; a kept file is a download, and a
// file is picked with the browser's file chooser (or pasted into the same field).

#include "engine/Platform.h"

#include <emscripten/emscripten.h>

#include <map>
#include <string>

// clang-format off

// Every answer waits in Module.tollivarText[id] until the C++ side takes it by length and copy.
EM_JS(void, tollivar_text_setup, (), {
    if (Module.tollivarTextAnswer) return;
    Module.tollivarText = {};
    Module.tollivarTextAnswer = function(id, ok, text) {
        Module.tollivarText[id] = {ok: ok ? 1 : 0, text: String(text)};
        setTimeout(function() { Module["_tollivar_text_done"](id); }, 0);
    };
    // The paste field: a box over the game where the player pastes (or drops) the text, for a
    // browser whose clipboard cannot be read.
    Module.tollivarPasteField = function(id, title) {
        var old = document.getElementById("tollivar-paste");
        if (old) old.remove();
        var box = document.createElement("div");
        box.id = "tollivar-paste";
        box.style.cssText = "position:fixed;left:5%;right:5%;top:20%;padding:16px;z-index:10;" +
            "background:#1b1233;color:#fff;font:16px sans-serif;border-radius:16px;";
        var label = document.createElement("div");
        label.textContent = title;
        var field = document.createElement("textarea");
        field.id = "tollivar-paste-text";
        field.style.cssText = "width:100%;height:30vh;margin:12px 0;box-sizing:border-box;font:12px monospace;";
        var done = function(ok) {
            box.remove();
            Module.tollivarTextAnswer(id, ok, ok ? field.value : "nothing was pasted");
        };
        var button = function(text, ok) {
            var b = document.createElement("button");
            b.textContent = text;
            b.id = ok ? "tollivar-paste-ok" : "tollivar-paste-cancel";
            b.style.cssText = "font:bold 18px sans-serif;padding:10px 20px;margin-right:12px;border-radius:10px;";
            b.onclick = function() { done(ok); };
            return b;
        };
        box.append(label, field, button("OK", true), button("Cancel", false));
        document.body.append(box);
        field.focus();
    };
});

EM_JS(void, tollivar_clipboard_write, (int id, const char* text), {
    var value = UTF8ToString(text);
    var fallback = function() {
        var area = document.createElement("textarea");
        area.value = value;
        area.style.cssText = "position:fixed;left:-9999px;top:0;";
        document.body.append(area);
        area.select();
        var ok = false;
        try { ok = document.execCommand("copy"); } catch (e) {}
        area.remove();
        Module.tollivarTextAnswer(id, ok, ok ? "" : "the browser did not let the game copy");
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).then(function() {
            Module.tollivarTextAnswer(id, 1, "");
        }, fallback);
    } else {
        fallback();
    }
});

EM_JS(void, tollivar_clipboard_read, (int id), {
    var field = function() { Module.tollivarPasteField(id, "Paste the saved game here"); };
    if (navigator.clipboard && navigator.clipboard.readText) {
        navigator.clipboard.readText().then(function(text) {
            if (text) Module.tollivarTextAnswer(id, 1, text); else field();
        }, field);
    } else {
        field();
    }
});

EM_JS(void, tollivar_file_keep, (int id, const char* name, const char* text), {
    try {
        var blob = new Blob([UTF8ToString(text)], {type: "text/plain"});
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        Module.tollivarTextAnswer(id, 1, link.download);
    } catch (e) {
        Module.tollivarTextAnswer(id, 0, "the browser refused the download");
    }
});

EM_JS(void, tollivar_file_pick, (int id, double maxBytes), {
    var input = document.createElement("input");
    input.type = "file";
    input.accept = ".txt,text/plain";
    input.id = "tollivar-file-input";
    input.style.display = "none";
    var answered = false;
    var answer = function(ok, text) {
        if (answered) return;
        answered = true;
        input.remove();
        Module.tollivarTextAnswer(id, ok, text);
    };
    input.onchange = function() {
        var file = input.files && input.files[0];
        if (!file) return answer(0, "no file was picked");
        if (file.size > maxBytes) return answer(0, file.name + " is too long (" + file.size + " bytes)");
        file.text().then(function(text) { answer(1, text); },
                         function() { answer(0, file.name + " could not be read"); });
    };
    input.addEventListener("cancel", function() { answer(0, "no file was picked"); });
    document.body.append(input);
    input.click();
});

EM_JS(int, tollivar_text_length, (int id), {
    var entry = Module.tollivarText[id];
    return entry ? lengthBytesUTF8(entry.text) : 0;
});

EM_JS(int, tollivar_text_take, (int id, char* buffer, int size), {
    var entry = Module.tollivarText[id];
    delete Module.tollivarText[id];
    if (!entry) return 0;
    stringToUTF8(entry.text, buffer, size);
    return entry.ok;
});

// clang-format on

namespace {

std::map<int, engine::TextDone>& Pending() {
    static std::map<int, engine::TextDone> pending;
    return pending;
}

int Wait(engine::TextDone done) {
    static int nextId = 1;
    tollivar_text_setup();
    Pending().emplace(nextId, std::move(done));
    return nextId++;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_text_done(int id) {
    const int length = tollivar_text_length(id);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int ok = tollivar_text_take(id, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    auto it = Pending().find(id);
    if (it == Pending().end()) {
        return;
    }
    auto done = std::move(it->second);
    Pending().erase(it);
    engine::TextResult result;
    result.ok = ok != 0;
    (result.ok ? result.text : result.error) = std::move(text);
    done(std::move(result));
}

namespace engine::platform {

namespace {

class BrowserClipboard : public ClipboardBackend {
public:
    void Write(const std::string& text, TextDone done) override {
        tollivar_clipboard_write(Wait(std::move(done)), text.c_str());
    }
    void Read(TextDone done) override { tollivar_clipboard_read(Wait(std::move(done))); }
};

class BrowserFiles : public FileBackend {
public:
    void Keep(const std::string& fileName, const std::string& text, TextDone done) override {
        tollivar_file_keep(Wait(std::move(done)), fileName.c_str(), text.c_str());
    }
    void Pick(const std::string&, TextDone done) override {
        tollivar_file_pick(Wait(std::move(done)), static_cast<double>(kMaxTransferredText));
    }
};

} // namespace

std::shared_ptr<ClipboardBackend> MakeClipboardBackend() {
    return std::make_shared<BrowserClipboard>();
}
std::shared_ptr<FileBackend> MakeFileBackend() {
    return std::make_shared<BrowserFiles>();
}
void SetKeptFilesFolder(const std::string&) {}

} // namespace engine::platform
