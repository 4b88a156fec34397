#include "PostgresCluster.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace savetest {
namespace fs = std::filesystem;
namespace {

// Debian installs the server's programs per major version, outside PATH.
fs::path FindBinaries() {
    const fs::path debian = "/usr/lib/postgresql";
    std::error_code ignored;
    if (fs::is_directory(debian, ignored)) {
        for (const auto& version : fs::directory_iterator(debian, ignored)) {
            if (fs::exists(version.path() / "bin" / "pg_ctl", ignored)) {
                return version.path() / "bin";
            }
        }
    }
    throw std::runtime_error("PostgreSQL's server is not installed (no /usr/lib/postgresql/*/bin/pg_ctl): "
                             "scripts/setup installs Debian's postgresql package");
}

// A free loopback port: bound, read back, closed. The cluster takes it a moment later.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("no free loopback port for PostgreSQL");
    }
    close(fd);
    return ntohs(address.sin_port);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

PostgresCluster::PostgresCluster() : binaries_(FindBinaries()) {
    std::string pattern = (fs::temp_directory_path() / "tollivar-pg-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    base_ = pattern;
    if (geteuid() == 0) {
        asUser_ = "runuser -u nobody -- ";
        if (std::system(("chown nobody " + base_.string()).c_str()) != 0) {
            throw std::runtime_error("cannot give " + base_.string() + " to the user nobody");
        }
    }
    port_ = FreePort();
    RunTool("initdb -D " + (base_ / "data").string() + " -U tollivar --auth=trust --no-sync -E UTF8");
    // fsync stays on: the tests measure nothing, but the cluster must behave as a real one.
    RunTool("pg_ctl -D " + (base_ / "data").string() + " -l " + (base_ / "server.log").string() +
            " -w -t 30 -o \"-k " + base_.string() + " -p " + std::to_string(port_) +
            " -c listen_addresses=127.0.0.1 -c max_connections=200\" start");
    started_ = true;
}

PostgresCluster::~PostgresCluster() {
    if (started_) {
        std::system((asUser_ + (binaries_ / "pg_ctl").string() + " -D " + (base_ / "data").string() +
                     " -m immediate -w stop >/dev/null 2>&1")
                        .c_str());
    }
    std::error_code ignored;
    fs::remove_all(base_, ignored);
}

void PostgresCluster::RunTool(const std::string& commandLine) const {
    const fs::path log = base_ / "tools.log";
    const std::string command = "cd " + base_.string() + " && " + asUser_ +
                                (binaries_ / commandLine).string() + " >>" + log.string() + " 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("PostgreSQL's " + commandLine.substr(0, commandLine.find(' ')) +
                                 " failed:\n" + ReadAll(log) + ReadAll(base_ / "server.log"));
    }
}

std::string PostgresCluster::NewDatabase() {
    const std::string name = "saves" + std::to_string(++databases_);
    RunTool("createdb -h " + base_.string() + " -p " + std::to_string(port_) + " -U tollivar " + name);
    return "postgresql://tollivar@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

} // namespace savetest
