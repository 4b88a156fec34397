// Starts a program (the real tollivar-server) with its standard output on a pipe and reads the first line
// it prints, as scripts do to learn the address it listens on.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace servertest {

struct ChildProcess {
    pid_t pid = -1;        // -1 when it could not be started
    std::string firstLine; // "" when it closed its output or ended before printing a line
};

// errorPath, when given, receives the program's standard error (else it shares this process's).
inline ChildProcess StartAndReadFirstLine(std::vector<std::string> args, const std::string& errorPath = "") {
    ChildProcess child;
    int out[2];
    if (args.empty() || pipe(out) != 0) {
        return child;
    }
    child.pid = fork();
    if (child.pid == 0) {
        // A test that crashes or times out takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], STDOUT_FILENO);
        if (!errorPath.empty()) {
            const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (error >= 0) {
                dup2(error, STDERR_FILENO);
            }
        }
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    char c;
    while (child.pid > 0 && read(out[0], &c, 1) == 1 && c != '\n') {
        child.firstLine += c;
    }
    close(out[0]);
    return child;
}

} // namespace servertest
