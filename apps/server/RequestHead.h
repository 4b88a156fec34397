// What a request head must be before any route sees it: within the limits, framed one way only (so that a
// proxy in front and this server never disagree on where a request ends), and free of bytes that would let
// one text mean two things.
#pragma once

#include "HttpMessage.h"
#include "ServerLimits.h"

#include <optional>

namespace server {

// Refuses a request head the limits or HTTP/1.1 do not allow (400, 411, 413 or 431, each closing the
// connection); nothing when it is fine. headBytes is the size of the request line and headers as received;
// body says whether this request may carry a body and how long one may be (it then needs Content-Length:
// a chunked body is refused, so that its length is known before a byte of it is read).
std::optional<HttpResponse> CheckRequestHead(const HttpRequest& request, size_t headBytes,
                                             const ServerLimits& limits, const BodyRule& body = {});

// Why the head is not framed one way only, or "" when it is: a control byte (NUL included) or a space in
// the target, a header name that is not a token, a control byte other than a tab in a header value, or
// Content-Length headers that differ.
std::string FramingFault(const HttpRequest& request);

} // namespace server
