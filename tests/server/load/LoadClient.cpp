#include "LoadClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace loadtest {

Connection::Connection(const std::string& source, int port, std::chrono::milliseconds timeout,
                       int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return;
    }
    if (receiveBuffer > 0) { // before connecting: the window is agreed on then
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval wait{static_cast<time_t>(timeout.count() / 1000),
                 static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

Connection::~Connection() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool Connection::Send(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool Connection::Fill() {
    char chunk[16384];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) {
        return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
}

int Connection::ReadStatus() {
    while (buffer_.find("\r\n") == std::string::npos) {
        if (!Fill()) {
            return 0;
        }
    }
    // The code starts at offset 9, after "HTTP/1.1 ", and 12 bytes just hold its three digits.
    return buffer_.rfind("HTTP/1.", 0) == 0 && buffer_.size() >= 12 ? std::atoi(buffer_.c_str() + 9) : 0;
}

int Connection::ReadAnswer(bool headRequest, bool& closed) {
    size_t headEnd;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill()) {
            return 0;
        }
    }
    const int status = buffer_.rfind("HTTP/1.", 0) == 0 ? std::atoi(buffer_.c_str() + 9) : 0;
    std::string head = buffer_.substr(0, headEnd);
    for (char& c : head) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t lengthAt = head.find("\r\ncontent-length:");
    const size_t length =
        lengthAt == std::string::npos || headRequest ? 0 : std::stoull(head.substr(lengthAt + 17));
    closed = head.find("\r\nconnection: close") != std::string::npos;
    while (buffer_.size() < headEnd + 4 + length) {
        if (!Fill()) {
            return 0;
        }
    }
    body_ = buffer_.substr(headEnd + 4, length);
    buffer_.erase(0, headEnd + 4 + length);
    return status;
}

bool Connection::PeerClosed() {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, 0) <= 0) {
        return false;
    }
    char byte;
    // MSG_PEEK leaves the byte in the socket for the next read.
    const ssize_t n = recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool Connection::ClosedWithin(std::chrono::milliseconds time) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(time.count())) <= 0) {
        return false;
    }
    char byte;
    return recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
}

std::string Request(const std::string& target, bool close, const std::string& extraHeaders) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: tollivar-load\r\n" +
           (close ? "Connection: close\r\n" : "") + extraHeaders + "\r\n";
}

namespace {

long long StatusField(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            // The kernel writes the figure in kB, so 2048 becomes 2097152 bytes.
            return std::stoll(line.substr(field.size() + 1)) * 1024;
        }
    }
    return 0;
}

} // namespace

long long ResidentBytes(int pid) {
    return StatusField(pid, "VmRSS");
}

long long PeakResidentBytes(int pid) {
    return StatusField(pid, "VmHWM");
}

} // namespace loadtest
