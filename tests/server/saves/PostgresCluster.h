// A PostgreSQL cluster of its own for a test run: Debian's server binaries, a fresh data folder in a
// temporary folder, its socket there too and a loopback port; stopped and removed at the end. The
// server refuses to run as root, so under root it runs as "nobody", owning only that folder. It runs as
// a child of this process that gets SIGQUIT (an immediate stop) if this process dies first, so that a
// crashed or timed-out test leaves no database server behind.
#pragma once

#include <filesystem>
#include <string>

namespace savetest {

class PostgresCluster {
public:
    // Starts the cluster; std::runtime_error with what is missing or what failed.
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new, empty database of the cluster, and its URI for --database.
    std::string NewDatabase();
    // Stops the server (cutting every connection to it) and starts it again on the same port.
    void Restart();

private:
    // Runs one of the cluster's programs as the cluster's user; its output lands in the log.
    void RunTool(const std::string& commandLine) const;
    // Starts the server on port_; false when it did not come up (the port was taken meanwhile).
    bool StartServer();
    void StopServer();

    std::filesystem::path base_;
    std::filesystem::path binaries_;
    std::string asUser_; // "runuser -u nobody -- " under root, "" otherwise
    int port_ = 0;
    int databases_ = 0;
    int serverPid_ = -1;
};

} // namespace savetest
