#pragma once

// The file `tollivar --record FILE` writes the session into as it is played: each piece of the
// recording is written and flushed at once, so a game that crashes leaves all it played (a file
// without its end line, which the runner reports as cut short).

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace desktop {

class RecordingFile {
public:
    // Null (with `error` saying why) when the file cannot be written.
    static std::unique_ptr<RecordingFile> Open(const std::filesystem::path& path, std::string& error);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    void Write(std::string_view text);
    // False once a write failed; `problem` says what it was.
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

private:
    RecordingFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    std::FILE* file_;
    std::filesystem::path path_;
    std::string problem_;
};

} // namespace desktop
