#include "SimDevice.h"

#include "core/LaunchOptions.h"
#include "engine/Analytics.h"
#include "engine/Consent.h"
#include "engine/DeviceLanguage.h"
#include "engine/Engine.h"
#include "engine/LocalNotifications.h"
#include "engine/NativeAlert.h"
#include "engine/RatingPrompt.h"
#include "engine/ReducedMotion.h"
#include "engine/Services.h"
#include "engine/ServicesRuntime.h"
#include "engine/TextTransfer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <regex>

namespace sim {

namespace {

// Later answers arrive the way a device's do: at the start of a later frame.
void Later(std::function<void()> action) {
    if (engine::Engine* e = engine::Engine::TryCurrent()) {
        e->PostToMainThread(std::move(action));
    }
}

class FakeNetwork : public engine::NetworkBackend {
public:
    engine::Reachability reachability() override {
        return online ? engine::Reachability::ViaLocalArea : engine::Reachability::NotReachable;
    }
    bool online = true;
};

// "late": the device is in the area, but says so only a frame after it was asked.
// "held": the question waits for the recording's `answer region`.
class FakeRegion : public engine::RegionBackend {
public:
    void CheckRegion(const std::vector<engine::RegionCheckMethod>&,
                     std::function<void(engine::RegionStatus)> answer) override {
        if (setting == "held") {
            held.push_back(std::move(answer));
        } else if (setting == "late") {
            Later([answer] { answer(engine::RegionStatus::InRegion); });
        } else {
            answer(setting == "eea"       ? engine::RegionStatus::InRegion
                   : setting == "unknown" ? engine::RegionStatus::Undetermined
                                          : engine::RegionStatus::NotInRegion);
        }
    }
    std::string setting = "outside";
    std::deque<std::function<void(engine::RegionStatus)>> held;
};

// Answers the question by itself with the set button, or shows nothing ("none").
class FakeAlert : public engine::AlertBackend {
public:
    std::shared_ptr<engine::Alert> Show(const engine::AlertContent& content) override {
        if (setting == "none" || (open_ && !open_->answered())) {
            return nullptr;
        }
        open_ = std::make_shared<engine::Alert>(content);
        Later([alert = open_, index = setting == "1" ? 1 : 0] { alert->Complete(index); });
        return open_;
    }
    std::string setting = "0";

private:
    std::shared_ptr<engine::Alert> open_;
};

// Every GET gets the set reply, or fails ("error").
// The player's clipboard: what the game copied last, or what `device clipboard` put there.
// "held": each copy and read waits for the recording's `answer clipboard`.
class FakeClipboard : public engine::ClipboardBackend {
public:
    void Write(const std::string& value, engine::TextDone done) override {
        if (heldMode) {
            held.push_back(std::move(done));
            return;
        }
        text = value;
        done({true, {}, {}});
    }
    void Read(engine::TextDone done) override {
        if (heldMode) {
            held.push_back(std::move(done));
            return;
        }
        done(text ? engine::TextResult{true, *text, {}}
                  : engine::TextResult{false, {}, "the clipboard holds no text"});
    }
    std::optional<std::string> text;
    bool heldMode = false;
    std::deque<engine::TextDone> held;
};

// The player's files: the one the game kept last, or what `device file` says the player picks.
// "held": each kept and picked file waits for the recording's `answer file`.
class FakeFiles : public engine::FileBackend {
public:
    void Keep(const std::string& fileName, const std::string& value, engine::TextDone done) override {
        if (heldMode) {
            held.push_back(std::move(done));
            return;
        }
        picked = value;
        done({true, fileName, {}});
    }
    void Pick(const std::string&, engine::TextDone done) override {
        if (heldMode) {
            held.push_back(std::move(done));
            return;
        }
        done(picked ? engine::TextResult{true, *picked, {}}
                    : engine::TextResult{false, {}, "no file was picked"});
    }
    std::optional<std::string> picked;
    bool heldMode = false;
    std::deque<engine::TextDone> held;
};

// "held": each GET waits for the recording's `answer http`.
class FakeTimeServer : public engine::HttpBackend {
public:
    void Get(const std::string& url, const engine::HttpLimits&,
             std::function<void(engine::HttpResult)> done) override {
        if (heldMode) {
            held.push_back(std::move(done));
        } else if (reply) {
            done(engine::HttpResult{true, *reply, ""});
        } else {
            done(engine::HttpResult{false, "", "GET " + url + " failed: the device has no time server"});
        }
    }
    std::optional<std::string> reply;
    bool heldMode = false;
    std::deque<std::function<void(engine::HttpResult)>> held;
};

// The services runtime: ready once started, unless a recording says how it answered.
class FakeRuntime : public engine::ServicesRuntimeBackend {
public:
    bool IsInitialized() override { return answer.value_or(initialized); }
    void Initialize() override { initialized = true; }
    bool initialized = false;
    std::optional<bool> answer;
};

// No store to rate in, unless a recording says otherwise.
class FakeRating : public engine::RatingBackend {
public:
    bool CanRequestRating() override { return can; }
    bool IsRatingRequestDisabled() override { return off; }
    void RequestRating() override {}
    bool can = false;
    bool off = true;
};

// The notification consent as the game gave it, or as a recording says the device answered.
class FakeNotifications : public engine::KeptNotifications {
public:
    bool consentGranted() override { return answer.value_or(KeptNotifications::consentGranted()); }
    std::optional<bool> answer;
};

// Runs only when told: a run replays the same whatever the machine's own clock does.
// Whether the device asks for less motion (a browser's prefers-reduced-motion); by default not.
class FakeMotionWish : public engine::ReducedMotionBackend {
public:
    bool DevicePrefersReducedMotion() override { return prefers; }
    bool prefers = false;
};

class FakeMonotonicClock : public engine::MonotonicClockBackend {
public:
    double Seconds() override { return seconds; }
    double seconds = 0;
};

} // namespace

std::string CheckDeviceSetting(std::string_view name, std::string_view value) {
    auto oneOf = [&](std::initializer_list<std::string_view> values, std::string_view usage) -> std::string {
        for (std::string_view v : values) {
            if (value == v) {
                return {};
            }
        }
        return "device " + std::string(name) + " takes " + std::string(usage) + ", not \"" +
               std::string(value) + "\"";
    };
    if (name == "online") {
        return oneOf({"true", "false"}, "true or false");
    }
    if (name == "region") {
        return oneOf({"eea", "outside", "unknown", "late", "held"}, "eea, outside, unknown, late or held");
    }
    if (name == "runtime") {
        return oneOf({"ready", "waiting"}, "ready or waiting");
    }
    if (name == "rating" || name == "ratingoff") {
        return oneOf({"true", "false"}, "true or false");
    }
    if (name == "notifications") {
        return oneOf({"granted", "denied"}, "granted or denied");
    }
    if (name == "clock") {
        double seconds = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) ||
            seconds < 0) {
            return "device clock takes the clock's seconds from 0 up, not \"" + std::string(value) + "\"";
        }
        return {};
    }
    if (name == "alert") {
        return oneOf({"0", "1", "none"}, "0, 1 or none");
    }
    if (name == "language") {
        // The five codes, or a device's own words for its language as a recording keeps them (a
        // locale such as "de_DE.UTF-8", a browser's "pt-BR"), which the game maps as it does live.
        static const std::regex kDeviceCode("[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*(\\.[A-Za-z0-9-]+)?(@[A-Za-z0-9]+)?|C|POSIX");
        if (std::regex_match(value.begin(), value.end(), kDeviceCode)) {
            return {};
        }
        return "device language takes en, es, fr, de, pt-BR or a device's locale, not \"" + std::string(value) + "\"";
    }
    if (name == "reducemotion") {
        return oneOf({"on", "off"}, "on or off");
    }
    if (name == "time" || name == "clipboard" || name == "file") {
        return {}; // any reply or text; "error" (time) or "empty" (clipboard, file): none
    }
    return "unknown device setting \"" + std::string(name) +
           "\" (the settings: online, region, alert, language, time, clipboard, file, reducemotion, clock, "
           "runtime, rating, ratingoff, notifications)";
}

struct SimDevice::Fakes {
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::shared_ptr<FakeRegion> region = std::make_shared<FakeRegion>();
    std::shared_ptr<FakeAlert> alert; // the scene's own dialog until `device alert`
    std::shared_ptr<FakeTimeServer> time;
    std::shared_ptr<FakeMonotonicClock> clock = std::make_shared<FakeMonotonicClock>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeFiles> files = std::make_shared<FakeFiles>();
    std::shared_ptr<FakeMotionWish> motion = std::make_shared<FakeMotionWish>();
    std::shared_ptr<engine::ReducedMotionBackend> previousMotion;
    bool previousCalm = false;
    std::shared_ptr<FakeRuntime> runtime = std::make_shared<FakeRuntime>();
    std::shared_ptr<FakeRating> rating = std::make_shared<FakeRating>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<engine::ClipboardBackend> previousClipboard;
    std::shared_ptr<engine::FileBackend> previousFiles;
    std::shared_ptr<engine::NetworkBackend> previousNetwork;
    std::shared_ptr<engine::MonotonicClockBackend> previousClock;
    std::shared_ptr<engine::RegionBackend> previousRegion;
    std::shared_ptr<engine::AlertBackend> previousAlert;
    std::shared_ptr<engine::HttpBackend> previousHttp;
    std::shared_ptr<engine::ServicesRuntimeBackend> previousRuntime;
    std::shared_ptr<engine::NotificationBackend> previousNotifications;
    std::shared_ptr<engine::RatingBackend> previousRating;
    std::string previousTimeUrl;
};

SimDevice::SimDevice(std::string timeUrl) : fakes_(std::make_unique<Fakes>()) {
    Fakes& f = *fakes_;
    f.previousNetwork = engine::Network::SetBackend(f.network);
    f.previousClock = engine::MonotonicClock::SetBackend(f.clock);
    f.previousRegion = engine::Consent::SetRegionBackend(f.region);
    f.previousAlert = engine::NativeAlert::SetBackend(nullptr);
    f.previousRuntime = engine::ServicesRuntime::SetBackend(f.runtime);
    f.previousNotifications = engine::LocalNotifications::SetBackend(f.notifications);
    f.previousRating = engine::RatingPrompt::SetBackend(f.rating);
    f.previousClipboard = engine::Clipboard::SetBackend(f.clipboard);
    f.previousFiles = engine::KeptFiles::SetBackend(f.files);
    f.previousMotion = engine::ReducedMotion::SetBackend(f.motion);
    f.previousCalm = engine::ReducedMotion::On();
    f.previousTimeUrl = LaunchOptions::Current().timeUrl;
    LaunchOptions::Current().timeUrl = timeUrl;
    if (timeUrl.empty()) {
        f.time = std::make_shared<FakeTimeServer>();
        f.previousHttp = engine::HttpClient::SetBackend(f.time);
    } else {
        f.previousHttp = engine::HttpClient::SetBackend(nullptr);
    }
    // The headless device reads English unless a scenario says otherwise.
    engine::DeviceLanguage::Set("en");
    engine::Consent::Reset();
    engine::Analytics::Reset();
    engine::LocalNotifications::Reset();
}

SimDevice::~SimDevice() {
    Fakes& f = *fakes_;
    engine::Network::SetBackend(f.previousNetwork);
    engine::MonotonicClock::SetBackend(f.previousClock);
    engine::Consent::SetRegionBackend(f.previousRegion);
    engine::NativeAlert::SetBackend(f.previousAlert);
    engine::HttpClient::SetBackend(f.previousHttp);
    engine::ServicesRuntime::SetBackend(f.previousRuntime);
    engine::LocalNotifications::SetBackend(f.previousNotifications);
    engine::RatingPrompt::SetBackend(f.previousRating);
    engine::Clipboard::SetBackend(f.previousClipboard);
    engine::KeptFiles::SetBackend(f.previousFiles);
    engine::ReducedMotion::SetBackend(f.previousMotion);
    engine::ReducedMotion::Set(f.previousCalm);
    LaunchOptions::Current().timeUrl = f.previousTimeUrl;
    engine::DeviceLanguage::Set(std::nullopt);
    engine::Consent::Reset();
    engine::Analytics::Reset();
    engine::LocalNotifications::Reset();
}

void SimDevice::Set(std::string_view name, const std::string& value) {
    Fakes& f = *fakes_;
    if (name == "online") {
        f.network->online = value == "true";
    } else if (name == "region") {
        f.region->setting = value;
    } else if (name == "language") {
        engine::DeviceLanguage::Set(value);
    } else if (name == "alert") {
        if (!f.alert) {
            f.alert = std::make_shared<FakeAlert>();
            engine::NativeAlert::SetBackend(f.alert);
        }
        f.alert->setting = value;
    } else if (name == "time" && f.time) {
        f.time->heldMode = value == "held";
        f.time->reply = value == "error" ? std::nullopt : std::optional<std::string>(value);
    } else if (name == "clipboard") {
        f.clipboard->heldMode = value == "held";
        f.clipboard->text = value == "empty" ? std::nullopt : std::optional<std::string>(value);
    } else if (name == "reducemotion") {
        f.motion->prefers = value == "on";
    } else if (name == "file") {
        f.files->heldMode = value == "held";
        f.files->picked = value == "empty" ? std::nullopt : std::optional<std::string>(value);
    } else if (name == "clock") {
        f.clock->seconds = std::strtod(value.c_str(), nullptr);
    } else if (name == "runtime") {
        f.runtime->answer = value == "ready";
    } else if (name == "rating") {
        f.rating->can = value == "true";
    } else if (name == "ratingoff") {
        f.rating->off = value == "true";
    } else if (name == "notifications") {
        f.notifications->answer = value == "granted";
    }
}

namespace {

// The oldest question still waiting, answered; false when none waits.
template <class Queue, class Result> bool AnswerOldest(Queue& held, Result result) {
    if (held.empty()) {
        return false;
    }
    auto done = std::move(held.front());
    held.pop_front();
    done(std::move(result));
    return true;
}

} // namespace

std::string SimDevice::Answer(std::string_view service, std::string_view word, const std::string& text) {
    Fakes& f = *fakes_;
    const bool ok = word == "ok";
    bool answered = false;
    if (service == "http") {
        answered =
            f.time && AnswerOldest(f.time->held, engine::HttpResult{ok, ok ? text : "", ok ? "" : text});
    } else if (service == "clipboard") {
        answered = AnswerOldest(f.clipboard->held, engine::TextResult{ok, ok ? text : "", ok ? "" : text});
    } else if (service == "file") {
        answered = AnswerOldest(f.files->held, engine::TextResult{ok, ok ? text : "", ok ? "" : text});
    } else if (service == "region") {
        answered = AnswerOldest(f.region->held, word == "eea"       ? engine::RegionStatus::InRegion
                                                : word == "outside" ? engine::RegionStatus::NotInRegion
                                                                    : engine::RegionStatus::Undetermined);
    }
    if (!answered) {
        return "the game has no question to the device's " + std::string(service) +
               " waiting for this answer: the replay went another way than the recording";
    }
    return {};
}

void SimDevice::PassTime(double seconds) {
    fakes_->clock->seconds += seconds;
}

} // namespace sim
