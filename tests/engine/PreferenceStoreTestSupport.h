/*
 * Gives the preference tests a scratch folder, small file helpers and a view of the logged errors.
 * ErrorLines reads the global log, so its result makes sense after a clear, which QuietLogTest
 * does in SetUp. TempFolder ties the folder's life to a scope.
 */
#pragma once

#include "engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace prefs_test {

// A fresh folder per test, removed afterwards (permissions are restored first).
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "tollivar-prefs-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // buffer and not the string's own constant text.
        const char* made = ::mkdtemp(buffer.data());
        EXPECT_NE(made, nullptr) << "mkdtemp failed for " << pattern;
        path = made != nullptr ? made : pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away write access, which would stop the removal. The error_code
        // overloads keep a failure from throwing out of the destructor.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other is still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Files in `folder` whose name starts with `prefix`.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The error lines logged since the last Log::Clear().
inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        if (line.level == engine::LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

// Mutes the log and clears it for each test.
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

} // namespace prefs_test
