// One request as the routes see it and the response they give back, free of the HTTP library, so that
// the routes can be tested and reasoned about without a socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Case-insensitive comparison of header names.
bool SameHeaderName(std::string_view a, std::string_view b);

struct HttpRequest {
    std::string method;
    std::string target;  // the request target exactly as received, query included
    std::string path;    // the target's path after one percent-decoding pass
    std::string version; // "HTTP/1.1", "HTTP/1.0"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;        // only on routes that take one (see BodyRule), never past its cap
    std::string peerAddress; // the connection's client address ("203.0.113.5", "2001:db8::1")

    // The first value of a header, or "" when it was not sent.
    std::string_view Header(std::string_view name) const;
    // How many times a header was sent.
    size_t HeaderCount(std::string_view name) const;
    // The target's path as received, before any "?".
    std::string_view RawPath() const;
    // The target's query (after "?"), or "".
    std::string_view Query() const;
};

// An open file descriptor that closes itself; the HTTP layer takes it over to send the body.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Part of an open file sent as the body.
struct FileBody {
    FileDescriptor fd;
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;             // sent when file is empty
    std::optional<FileBody> file; // the body read from a file
    std::string logLine;          // why it was refused, for the server's log (which throttles it)

    void SetHeader(std::string name, std::string value);
    // The header's value, or "" when it is not set.
    std::string_view Header(std::string_view name) const;
    // The body's length as it goes on the wire (HEAD sends none, but announces it).
    uint64_t BodyLength() const { return file ? file->length : body.size(); }
};

// Which requests may carry a body, and how much of one. The page's routes take none; the save API takes
// a save.
struct BodyRule {
    size_t maxBytes = 0;     // 0: no body at all
    bool jsonErrors = false; // refusals as {"error": ...}, for routes whose clients read JSON
};

// The refusal as the route's clients read it: JSON {"error": text} or a short text page. Never cached.
HttpResponse RefusalResponse(int status, std::string_view text, bool json);

// text for the log: at most 200 bytes, control bytes, backslashes and bytes past ASCII as \xNN, so that
// a hostile target cannot write into the log what it likes.
std::string Printable(std::string_view text);

// A short plain-text error page; never cached.
HttpResponse ErrorResponse(int status, std::string_view text);

} // namespace server
