// A throw-away folder tree for the server tests: a served folder with the web page's kinds of files, a
// secret file beside it and symlinks that point inside and outside.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace servertest {

// Tests search whole responses for this text, so it must not occur in a file that may be served.
inline constexpr const char* kSecret = "TOP SECRET, never served";

class TempTree {
public:
    TempTree() {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and pattern
        // then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tollivar-server-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // The temporary folder may itself lie behind a symlink. Tests compare these paths with
        // resolved ones, so they have to be resolved too.
        base = std::filesystem::canonical(pattern);
        root = base / "root";
        secret = base / "secret.txt";
        namespace fs = std::filesystem;
        fs::create_directories(root / "sub");
        Write(root / "index.html", "<!doctype html><title>Tollivar</title>");
        Write(root / "game.js", "console.log('throw');");
        // The length is given because the text starts with NUL; without it the string would be
        // empty.
        Write(root / "game.wasm", std::string("\0asm\x01\0\0\0", 8));
        Write(root / "style.css", "body{margin:0}");
        Write(root / "icon.png", "\x89PNG\r\n\x1a\n");
        Write(root / "notes.txt", "notes");
        Write(root / "sub" / "data.json", "{\"level\":1}");
        Write(root / "sub" / "index.html", "<p>sub</p>");
        Write(root / ".hidden", kSecret);
        Write(secret, kSecret);
        // Relative targets count from the link's own folder: "../secret.txt" is base/secret.txt,
        // and ".." makes leakdir another name for base.
        fs::create_symlink("index.html", root / "alias.html");
        fs::create_symlink("../secret.txt", root / "leak.txt");
        fs::create_symlink(secret, root / "leak-absolute.txt");
        fs::create_directory_symlink("..", root / "leakdir");
        fs::create_directory(root / "linkedindex");
        fs::create_symlink(secret, root / "linkedindex" / "index.html");
    }
    ~TempTree() {
        // With an error code remove_all does not throw, which would end the program from a
        // destructor. It removes links without following them.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    // A copy would delete the folder while the original still uses it.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    std::filesystem::path base;
    std::filesystem::path root;
    std::filesystem::path secret;

private:
    static void Write(const std::filesystem::path& file, const std::string& content) {
        std::ofstream(file, std::ios::binary) << content;
    }
};

} // namespace servertest
