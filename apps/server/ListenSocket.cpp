/*
 * Opens the listening socket in a fixed order: resolve the host, create the socket, bind, listen,
 * then ask the kernel which port it got. Each failing step fills in error and returns an empty
 * ListenSocket, and the FileDescriptor closes whatever was already open. The caller therefore
 * tells success by the descriptor alone.
 */
#include "ListenSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace server {
namespace {

std::string Address(const std::string& host, int port) {
    return (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    // The port is stored in network byte order: without ntohs, 8080 (0x1f90) would read as 36895
    // (0x901f) on a little-endian machine.
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

} // namespace

int SystemListenBacklog() {
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    // The kernel caps a larger request at somaxconn, so asking for more than it reports loses nothing.
    return in >> backlog && backlog > 0 ? backlog : SOMAXCONN;
}

ListenSocket Listen(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With a null host this flag makes getaddrinfo return the wildcard address, so an empty host
    // listens on every interface; with a host given it has no effect.
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int status =
            getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found);
        status != 0) {
        error = "cannot listen on " + Address(host, port) + ": " + gai_strerror(status);
        return {};
    }
    ListenSocket listener;
    listener.ipv6 = found->ai_family == AF_INET6;
    listener.fd = FileDescriptor(socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // SO_REUSEADDR lets a restart bind while old connections linger, but (unlike SO_REUSEPORT) never lets
    // a second server share the port.
    const int on = 1;
    const bool bound = listener.fd &&
                       setsockopt(listener.fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                       bind(listener.fd.Get(), found->ai_addr, found->ai_addrlen) == 0;
    // The chain above stops at its first failure, so errno still belongs to that call. It is saved
    // before freeaddrinfo, which may change it.
    const int bindError = errno;
    freeaddrinfo(found);
    if (!bound) {
        error = "cannot listen on " + Address(host, port) + ": " +
                (bindError == EADDRINUSE ? "the port is already in use (is another server running?)"
                                         : std::strerror(bindError));
        return {};
    }
    if (listen(listener.fd.Get(), SystemListenBacklog()) != 0) {
        error = "cannot listen on " + Address(host, port) + ": " + std::strerror(errno);
        return {};
    }
    listener.port = BoundPort(listener.fd.Get());
    return listener;
}

} // namespace server
