#include "RecordingFile.h"

#include <cerrno>
#include <cstring>

namespace desktop {

std::unique_ptr<RecordingFile> RecordingFile::Open(const std::filesystem::path& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(file, path));
}

RecordingFile::~RecordingFile() {
    std::fclose(file_);
}

void RecordingFile::Write(std::string_view text) {
    if (!ok()) {
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        problem_ = path_.string() + ": the recording could not be written on: " + std::strerror(errno);
    }
}

} // namespace desktop
