#include "PostgresCluster.h"

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include <cstdlib>
#include <fcntl.h>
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
            if (fs::exists(version.path() / "bin" / "postgres", ignored)) {
                return version.path() / "bin";
            }
        }
    }
    throw std::runtime_error("PostgreSQL's server is not installed (no /usr/lib/postgresql/*/bin/postgres): "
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
    // Under root the cluster's user must reach its folder: /tmp, never a TMPDIR inside root's home.
    const fs::path temp = geteuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path();
    std::string pattern = (temp / "tollivar-pg-XXXXXX").string();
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
    RunTool("initdb -D " + (base_ / "data").string() + " -U tollivar --auth=trust --no-sync -E UTF8");
    for (int attempt = 0; serverPid_ < 0 && attempt < 3; ++attempt) {
        port_ = FreePort();
        if (!StartServer()) {
            StopServer();
        }
    }
    if (serverPid_ < 0) {
        throw std::runtime_error("PostgreSQL did not start:\n" + ReadAll(base_ / "server.log"));
    }
}

bool PostgresCluster::StartServer() {
    // setpriv changes the user (under root) and sets the death signal after it, in the process that
    // then becomes postgres: no process stands between this one and the server.
    std::vector<std::string> args{"/usr/bin/setpriv", "--pdeathsig=QUIT"};
    if (!asUser_.empty()) {
        args.insert(args.end(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    args.insert(args.end(), {"--", (binaries_ / "postgres").string(), "-D", (base_ / "data").string(), "-k",
                             base_.string(), "-p", std::to_string(port_), "-c", "listen_addresses=127.0.0.1",
                             "-c", "max_connections=200"});
    const std::string log = (base_ / "server.log").string();
    std::vector<char*> argv; // made before the fork: the child only opens, duplicates and executes
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    serverPid_ = fork();
    if (serverPid_ == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const std::string ready =
        (binaries_ / "pg_isready").string() + " -q -h " + base_.string() + " -p " + std::to_string(port_);
    for (int i = 0; i < 300; ++i) {
        if (std::system(ready.c_str()) == 0) {
            return true;
        }
        if (waitpid(serverPid_, nullptr, WNOHANG) == serverPid_) {
            serverPid_ = -1; // it ended: the port was taken, most likely
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PostgresCluster::StopServer() {
    if (serverPid_ > 0) {
        kill(serverPid_, SIGINT); // a fast stop: clients cut, nothing waited for
        waitpid(serverPid_, nullptr, 0);
        serverPid_ = -1;
    }
}

PostgresCluster::~PostgresCluster() {
    StopServer();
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

void PostgresCluster::Restart() {
    StopServer();
    if (!StartServer()) {
        throw std::runtime_error("PostgreSQL did not start again:\n" + ReadAll(base_ / "server.log"));
    }
}

std::string PostgresCluster::NewDatabase() {
    const std::string name = "saves" + std::to_string(++databases_);
    RunTool("createdb -h " + base_.string() + " -p " + std::to_string(port_) + " -U tollivar " + name);
    return "postgresql://tollivar@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

} // namespace savetest
