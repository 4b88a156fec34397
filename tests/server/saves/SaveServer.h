// The real tollivar-server with its save service on a given database, for one test: started on a free
// loopback port with its log in a file, stopped (SIGTERM, waited for) at the end.
#pragma once

#include "ChildProcess.h"
#include "RawHttp.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace savetest {

class SaveServer {
public:
    SaveServer(const std::filesystem::path& folder, const std::string& database,
               std::vector<std::string> options = {})
        : log_(folder / ("server-" + std::to_string(++Count()) + ".log")) {
        std::filesystem::create_directories(folder / "root");
        std::vector<std::string> args{
            TOLLIVAR_SERVER_EXE, "--root", (folder / "root").string(), "--port", "0", "--database", database};
        args.insert(args.end(), options.begin(), options.end());
        child_ = servertest::StartAndReadFirstLine(args, log_.string());
        const size_t colon = child_.firstLine.rfind(':');
        if (child_.pid <= 0 || colon == std::string::npos) {
            Stop();
            throw std::runtime_error("tollivar-server did not start: " + Log());
        }
        port_ = std::stoi(child_.firstLine.substr(colon + 1));
    }
    ~SaveServer() { Stop(); }
    SaveServer(const SaveServer&) = delete;
    SaveServer& operator=(const SaveServer&) = delete;

    int Port() const { return port_; }
    // Everything the server wrote to stderr so far.
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Stop() {
        if (child_.pid > 0) {
            kill(child_.pid, SIGTERM);
            waitpid(child_.pid, nullptr, 0);
            child_.pid = -1;
        }
    }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }

    std::filesystem::path log_;
    servertest::ChildProcess child_;
    int port_ = 0;
};

} // namespace savetest
