// The desktop's HTTP client: libcurl, every exchange on one worker thread (a multi handle), so a
// GET never blocks a frame. The answer goes back through the callback on the worker thread;
// HttpClient hands it to the main thread.

#include "engine/Platform.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform {

namespace {

struct Transfer {
    std::string url;     // as asked for, in every message
    std::string current; // the address being fetched: url, or a redirect on its origin
    int redirects = 0;
    HttpLimits limits;
    std::function<void(HttpResult)> done;
    std::string body;
    bool tooLong = false;
    char error[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
};

std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (t.body.size() + length > t.limits.maxBodyBytes) {
        t.tooLong = true;
        return 0; // ends the transfer with a write error
    }
    t.body.append(data, length);
    return length;
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// "http://host:port" of an address, scheme and host in lower case and the port always written, or "" when
// it cannot be read: two addresses are on one origin when these are equal.
std::string Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string origin;
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        origin = std::string(scheme) + "://" + host + ":" + port;
        std::transform(origin.begin(), origin.end(), origin.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return origin;
}

constexpr int kMaxRedirects = 3;

// A redirect is followed only on the origin the game asked: a time server that sends the game to another
// host would make it fetch from any address it likes. Fills next with the address to fetch, or returns the
// error that ends the transfer; nothing when the answer is no redirect.
std::optional<HttpResult> Redirect(Transfer& t, std::string& next) {
    long status = 0;
    char* location = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
    if (status < 300 || status >= 400 || location == nullptr) {
        return std::nullopt;
    }
    if (Origin(location) != Origin(t.url) || Origin(t.url).empty()) {
        return HttpResult{
            false, "", "GET " + t.url + " was redirected to " + location + ", another origin: not followed"};
    }
    if (t.redirects >= kMaxRedirects) {
        return HttpResult{
            false, "", "GET " + t.url + " failed: more than " + std::to_string(kMaxRedirects) + " redirects"};
    }
    next = location;
    return std::nullopt;
}

long Milliseconds(float seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0f) : 1;
}

HttpResult Outcome(Transfer& t, CURLcode code) {
    HttpResult r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
        r.error =
            "the answer of " + t.url + " is longer than " + std::to_string(t.limits.maxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = "GET " + t.url + " failed: no complete answer within " +
                  std::to_string(static_cast<int>(t.limits.totalSeconds)) + " s (" + t.error + ")";
    } else if (code != CURLE_OK) {
        r.error = "GET " + t.url + " failed: " + (t.error[0] ? t.error : curl_easy_strerror(code));
    } else if (status < 200 || status >= 300) {
        r.error = "GET " + t.url + " answered HTTP " + std::to_string(status);
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

class CurlHttp : public HttpBackend {
public:
    CurlHttp() {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { Run(); });
    }

    ~CurlHttp() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        worker_.join();
        curl_multi_cleanup(multi_);
    }

    void Get(const std::string& url, const HttpLimits& limits,
             std::function<void(HttpResult)> done) override {
        if (!IsWebAddress(url)) {
            done(HttpResult{false, "", "only http and https addresses are fetched, not " + url});
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->url = url;
        t->current = url;
        t->limits = limits;
        t->done = std::move(done);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queued_.push_back(std::move(t));
        }
        curl_multi_wakeup(multi_);
    }

private:
    void Begin(std::unique_ptr<Transfer> t) {
        CURL* e = curl_easy_init();
        if (!e) {
            t->done(HttpResult{false, "", "GET " + t->url + " failed: no transfer could be made"});
            return;
        }
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->current.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // see Redirect
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(t->limits.connectSeconds));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(t->limits.totalSeconds));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limits.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Keep);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Tollivar");
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            t->done(HttpResult{false, "", "GET " + t->url + " failed: the transfer could not start"});
            curl_easy_cleanup(e);
            return;
        }
        active_.push_back(std::move(t));
    }

    void Finish(CURL* e, CURLcode code) {
        auto it = std::find_if(active_.begin(), active_.end(), [e](const auto& t) { return t->easy == e; });
        if (it == active_.end()) {
            return;
        }
        std::unique_ptr<Transfer> t = std::move(*it);
        active_.erase(it);
        curl_multi_remove_handle(multi_, e);
        std::string next;
        std::optional<HttpResult> refused = code == CURLE_OK ? Redirect(*t, next) : std::nullopt;
        HttpResult result = refused ? std::move(*refused) : next.empty() ? Outcome(*t, code) : HttpResult{};
        curl_easy_cleanup(e);
        if (!refused && !next.empty()) {
            ++t->redirects;
            t->current = next;
            t->body.clear();
            Begin(std::move(t));
            return;
        }
        t->done(std::move(result));
    }

    void Run() {
        while (true) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) {
                    break;
                }
                fresh.swap(queued_);
            }
            for (auto& t : fresh) {
                Begin(std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    Finish(message->easy_handle, message->data.result);
                }
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Going away: what is still running is dropped unanswered (its engine is going too).
        for (auto& t : active_) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
        }
        active_.clear();
    }

    CURLM* multi_ = nullptr;
    std::thread worker_;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> queued_;  // guarded by mutex_
    bool stopping_ = false;                         // guarded by mutex_
    std::vector<std::unique_ptr<Transfer>> active_; // the worker's own
};

} // namespace

std::shared_ptr<HttpBackend> MakeHttpBackend() {
    return std::make_shared<CurlHttp>();
}

} // namespace engine::platform
