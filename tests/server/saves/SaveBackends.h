// The databases the save API's tests run on, each test on a fresh one: a SQLite file in the test's own
// folder, or a new database of the run's one PostgreSQL cluster (started at its first use).
#pragma once

#include "PostgresCluster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace savetest {

class TestFolder {
public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tollivar-saves-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    std::filesystem::path path;
};

inline PostgresCluster& SharedCluster() {
    static std::unique_ptr<PostgresCluster> cluster = std::make_unique<PostgresCluster>();
    return *cluster;
}

// "sqlite" or "postgresql": a --database for a fresh store.
inline std::string FreshDatabase(const std::string& backend, const TestFolder& folder) {
    if (backend == "sqlite") {
        return "sqlite:" + (folder.path / "saves.sqlite").string();
    }
    return SharedCluster().NewDatabase();
}

} // namespace savetest
