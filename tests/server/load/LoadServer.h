// The pieces every part of the load and attack run shares: the served folder, the real server as a child
// process, client addresses on loopback and the checks that decide the exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace loadtest {

inline constexpr uint64_t kWasmBytes = 512 * 1024;

// A temporary folder holding the served folder ("page": a page, a wasm-sized file and a large sparse
// file) and, beside it, a file that must never be served ("outside.txt").
class ServedFolder {
public:
    ServedFolder();
    ~ServedFolder();
    ServedFolder(const ServedFolder&) = delete;
    ServedFolder& operator=(const ServedFolder&) = delete;

    std::filesystem::path base;
    std::filesystem::path page;    // the root to serve
    std::filesystem::path outside; // beside it
};

// tollivar-server as a child process on a free port; stopped with SIGTERM. errorPath, when given, receives
// its log.
class ServerProcess {
public:
    ServerProcess(const std::string& server, const std::filesystem::path& root,
                  const std::vector<std::string>& extraArgs, const std::string& errorPath = "");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int pid = -1;
    int port = 0;
};

// One client address of many: 127.<group>.<n / 250>.<n % 250 + 2>.
std::string Source(int group, int n);

struct Checks {
    int failed = 0;
    void Expect(bool holds, const std::string& what);
};

} // namespace loadtest
