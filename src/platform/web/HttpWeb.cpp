// The web page's HTTP client: the browser's fetch, with the same limits as the desktop's: an
// answer's headers within the connect time, the whole answer within the total time, the body cut
// off past its cap. Addresses may be relative to the page ("/time": the page's own server).

#include "engine/Platform.h"

#include <emscripten/emscripten.h>

#include <map>
#include <string>

// clang-format off

// The answer waits in Module.tollivarHttp[id] until the C++ side takes it by length and copy,
// so JavaScript allocates no wasm memory.
EM_JS(void, tollivar_http_get, (int id, const char* url, double connectMs, double totalMs, double maxBytes), {
    Module.tollivarHttp = Module.tollivarHttp || {};
    var address = UTF8ToString(url);
    var finished = false;
    var timers = [];
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var finish = function(ok, text) {
        if (finished) return;
        finished = true;
        timers.forEach(clearTimeout);
        if (!ok && controller) controller.abort();
        Module.tollivarHttp[id] = {ok: ok, text: text};
        setTimeout(function() { Module["_tollivar_http_done"](id); }, 0);
    };
    var fail = function(why) { finish(0, "GET " + address + " failed: " + why); };
    var target;
    try {
        target = new URL(address, location.href);
    } catch (e) {
        return fail("not an address");
    }
    if (target.protocol !== "http:" && target.protocol !== "https:") {
        return finish(0, "only http and https addresses are fetched, not " + address);
    }
    var headers = false;
    timers.push(setTimeout(function() {
        if (!headers) fail("no answer within " + connectMs / 1000 + " s");
    }, connectMs));
    timers.push(setTimeout(function() {
        fail("no complete answer within " + totalMs / 1000 + " s");
    }, totalMs));
    var tooLong = function() {
        finish(0, "the answer of " + address + " is longer than " + maxBytes + " bytes");
    };
    fetch(target.href, {cache: "no-store", redirect: "follow", signal: controller ? controller.signal : undefined})
        .then(function(response) {
            headers = true;
            // The browser follows redirects itself; an answer from another origin than the one asked is
            // not used, so a time server cannot hand the game a time from any address it likes.
            if (response.redirected && new URL(response.url).origin !== target.origin) {
                return finish(0, "GET " + address + " was redirected to " + response.url +
                                     ", another origin: not used");
            }
            if (!response.ok) return finish(0, "GET " + address + " answered HTTP " + response.status);
            var announced = Number(response.headers.get("Content-Length"));
            if (announced > maxBytes) return tooLong();
            if (!response.body || !response.body.getReader) {
                return response.text().then(function(text) {
                    if (lengthBytesUTF8(text) > maxBytes) return tooLong();
                    finish(1, text);
                });
            }
            var reader = response.body.getReader();
            var parts = [];
            var size = 0;
            var pump = function() {
                return reader.read().then(function(step) {
                    if (finished) return;
                    if (step.done) {
                        var all = new Uint8Array(size);
                        var at = 0;
                        parts.forEach(function(p) { all.set(p, at); at += p.length; });
                        return finish(1, new TextDecoder().decode(all));
                    }
                    size += step.value.length;
                    if (size > maxBytes) {
                        reader.cancel().catch(function() {});
                        return tooLong();
                    }
                    parts.push(step.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function(e) { fail(e && e.name === "AbortError" ? "cancelled" : "network error"); });
});

EM_JS(int, tollivar_http_length, (int id), {
    var entry = Module.tollivarHttp[id];
    return entry ? lengthBytesUTF8(entry.text) : 0;
});

EM_JS(int, tollivar_http_take, (int id, char* buffer, int size), {
    var entry = Module.tollivarHttp[id];
    delete Module.tollivarHttp[id];
    if (!entry) {
        return 0;
    }
    stringToUTF8(entry.text, buffer, size);
    return entry.ok;
});

// clang-format on

namespace {

std::map<int, std::function<void(engine::HttpResult)>>& Pending() {
    static std::map<int, std::function<void(engine::HttpResult)>> pending;
    return pending;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_http_done(int id) {
    auto it = Pending().find(id);
    int length = tollivar_http_length(id);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int ok = tollivar_http_take(id, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    if (it == Pending().end()) {
        return;
    }
    auto done = std::move(it->second);
    Pending().erase(it);
    engine::HttpResult result;
    result.ok = ok != 0;
    (result.ok ? result.body : result.error) = std::move(text);
    done(std::move(result));
}

namespace engine::platform {

namespace {

class FetchBackend : public HttpBackend {
public:
    void Get(const std::string& url, const HttpLimits& limits,
             std::function<void(HttpResult)> done) override {
        int id = nextId_++;
        Pending()[id] = std::move(done);
        tollivar_http_get(id, url.c_str(), limits.connectSeconds * 1000.0, limits.totalSeconds * 1000.0,
                          static_cast<double>(limits.maxBodyBytes));
    }

private:
    int nextId_ = 1;
};

} // namespace

std::shared_ptr<HttpBackend> MakeHttpBackend() {
    return std::make_shared<FetchBackend>();
}

} // namespace engine::platform
