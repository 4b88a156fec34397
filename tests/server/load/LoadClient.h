// Blocking loopback HTTP/1.1 client pieces for the load and attack run: a connection from a chosen
// loopback address, one request at a time, answers read by their Content-Length.
#pragma once

#include <chrono>
#include <string>

namespace loadtest {

using Clock = std::chrono::steady_clock;

// A TCP connection to 127.0.0.1:port from source (another 127.x.y.z address, so that the server's limit
// per address sees many clients), with a receive timeout; receiveBuffer, when set, keeps the receive
// window that small (a client that stops reading then holds its answer unfinished on the server).
class Connection {
public:
    Connection(const std::string& source, int port, std::chrono::milliseconds timeout, int receiveBuffer = 0);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Open() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Sends everything; false when the server closed or reset the connection first.
    bool Send(const std::string& bytes);
    // Reads one answer; its status, or 0 when none came whole (timeout, close or reset). closed tells
    // whether the server closes the connection after it.
    int ReadAnswer(bool headRequest, bool& closed);
    // Reads only the status line (for answers too large to want).
    int ReadStatus();
    // The body of the answer ReadAnswer read last.
    const std::string& Body() const { return body_; }
    // Whether the server has closed its side (readable with nothing to read).
    bool PeerClosed();
    // Whether the server closes its side within the time, with nothing more to read before.
    bool ClosedWithin(std::chrono::milliseconds time);

private:
    bool Fill();

    int fd_ = -1;
    std::string buffer_;
    std::string body_;
};

// "GET target HTTP/1.1" with Host and, when close is set, Connection: close.
std::string Request(const std::string& target, bool close, const std::string& extraHeaders = "");

// The resident and peak resident memory of a process, in bytes (VmRSS and VmHWM), or 0.
long long ResidentBytes(int pid);
long long PeakResidentBytes(int pid);

// Milliseconds between two instants.
inline double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace loadtest
