#include "LoadServer.h"

#include "ChildProcess.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace loadtest {
namespace fs = std::filesystem;

ServedFolder::ServedFolder() {
    std::string pattern = (fs::temp_directory_path() / "tollivar-load-XXXXXX").string();
    base = mkdtemp(pattern.data()) ? pattern : "";
    page = base / "page";
    outside = base / "outside.txt";
    fs::create_directory(page);
    std::ofstream(page / "index.html") << "<!doctype html><title>Tollivar</title>" << std::string(1000, ' ');
    std::ofstream wasm(page / "game.wasm", std::ios::binary);
    std::mt19937 bytes(7);
    for (uint64_t i = 0; i < kWasmBytes; ++i) {
        wasm.put(static_cast<char>(bytes()));
    }
    // Larger than any socket buffer, so that a client that stops reading keeps its answer unfinished;
    // sparse, so that it costs no disk.
    std::ofstream(page / "large.bin").close();
    fs::resize_file(page / "large.bin", 16 * 1024 * 1024);
    std::ofstream(outside) << "OUTSIDE: never served\n";
}

ServedFolder::~ServedFolder() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

ServerProcess::ServerProcess(const std::string& server, const fs::path& root,
                             const std::vector<std::string>& extraArgs, const std::string& errorPath) {
    std::vector<std::string> args{server, "--root", root.string(), "--host", "127.0.0.1", "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const servertest::ChildProcess child = servertest::StartAndReadFirstLine(args, errorPath);
    pid = child.pid;
    const std::string& line = child.firstLine;
    const size_t colon = line.rfind(':');
    port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

std::string Source(int group, int n) {
    return "127." + std::to_string(group) + "." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 2);
}

void Checks::Expect(bool holds, const std::string& what) {
    std::printf("%s %s\n", holds ? "ok:    " : "FAILED:", what.c_str());
    failed += holds ? 0 : 1;
}

} // namespace loadtest
