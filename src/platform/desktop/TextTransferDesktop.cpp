// The desktop's clipboard (SDL's, which needs the window's video system) and its kept files: plain
// files in one folder, the save's own folder once the app names it.

#include "engine/Platform.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::platform {

namespace {

std::string& Folder() {
    static std::string folder = ".";
    return folder;
}

TextResult Failed(std::string error) {
    return {false, {}, std::move(error)};
}

class SdlClipboard : public ClipboardBackend {
public:
    void Write(const std::string& text, TextDone done) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            done(Failed("there is no window to reach the clipboard through"));
        } else if (SDL_SetClipboardText(text.c_str()) != 0) {
            done(Failed(std::string("the clipboard refused the text: ") + SDL_GetError()));
        } else {
            done({true, {}, {}});
        }
    }
    void Read(TextDone done) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            done(Failed("there is no window to reach the clipboard through"));
            return;
        }
        char* text = SDL_GetClipboardText(); // "" (never null) when empty or on failure
        std::string copy = text ? text : "";
        SDL_free(text);
        done(copy.empty() ? Failed("the clipboard holds no text") : TextResult{true, std::move(copy), {}});
    }
};

// Whole new file, then renamed over the old one: a kept file is never half written.
class FolderFiles : public FileBackend {
public:
    void Keep(const std::string& fileName, const std::string& text, TextDone done) override {
        const std::filesystem::path path = std::filesystem::path(Folder()) / fileName;
        const std::filesystem::path part = path.string() + ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << text;
            out.flush();
            if (!out) {
                done(Failed("could not write " + part.string() + ": " + std::strerror(errno)));
                return;
            }
        }
        std::error_code ec;
        std::filesystem::rename(part, path, ec);
        if (ec) {
            done(Failed("could not write " + path.string() + ": " + ec.message()));
            return;
        }
        done({true, path.string(), {}});
    }
    void Pick(const std::string& fileName, TextDone done) override {
        const std::filesystem::path path = std::filesystem::path(Folder()) / fileName;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) {
            done(Failed("there is no file " + path.string()));
            return;
        }
        if (size > kMaxTransferredText) {
            done(Failed(path.string() + " is too long (" + std::to_string(size) + " bytes)"));
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            done(Failed("could not read " + path.string()));
            return;
        }
        done({true, text.str(), {}});
    }
};

} // namespace

std::shared_ptr<ClipboardBackend> MakeClipboardBackend() {
    return std::make_shared<SdlClipboard>();
}
std::shared_ptr<FileBackend> MakeFileBackend() {
    return std::make_shared<FolderFiles>();
}
void SetKeptFilesFolder(const std::string& folder) {
    Folder() = folder.empty() ? "." : folder;
}

} // namespace engine::platform
