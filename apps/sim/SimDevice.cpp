#include "SimDevice.h"

#include "core/LaunchOptions.h"
#include "engine/Analytics.h"
#include "engine/Consent.h"
#include "engine/DeviceLanguage.h"
#include "engine/Engine.h"
#include "engine/LocalNotifications.h"
#include "engine/NativeAlert.h"
#include "engine/RatingPrompt.h"
#include "engine/Services.h"
#include "engine/ServicesRuntime.h"
#include "engine/TextTransfer.h"

namespace sim {

namespace {

// Later answers arrive the way a device's do: at the start of a later frame.
void Later(std::function<void()> action) {
    // With no current engine there is no later frame to wait for, and the action is dropped.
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
class FakeRegion : public engine::RegionBackend {
public:
    void CheckRegion(const std::vector<engine::RegionCheckMethod>&,
                     std::function<void(engine::RegionStatus)> answer) override {
        // Only "late" is put off; the other settings answer before CheckRegion returns. A setting
        // that is neither "eea" nor "unknown", such as the default "outside", means NotInRegion.
        if (setting == "late") {
            Later([answer] { answer(engine::RegionStatus::InRegion); });
        } else {
            answer(setting == "eea"       ? engine::RegionStatus::InRegion
                   : setting == "unknown" ? engine::RegionStatus::Undetermined
                                          : engine::RegionStatus::NotInRegion);
        }
    }
    std::string setting = "outside";
};

// Answers the question by itself with the set button, or shows nothing ("none").
class FakeAlert : public engine::AlertBackend {
public:
    std::shared_ptr<engine::Alert> Show(const engine::AlertContent& content) override {
        // One question at a time: while the last alert is unanswered, a new one is refused with
        // null, just as under "none".
        if (setting == "none" || (open_ && !open_->answered())) {
            return nullptr;
        }
        open_ = std::make_shared<engine::Alert>(content);
        // The button is fixed when the alert is shown, so changing the setting later affects only
        // the next one. The lambda holds a shared pointer, which keeps the alert alive until it is
        // completed, and the delay lets the caller receive the alert before its answer.
        Later([alert = open_, index = setting == "1" ? 1 : 0] { alert->Complete(index); });
        return open_;
    }
    std::string setting = "0";

private:
    std::shared_ptr<engine::Alert> open_;
};

// Every GET gets the set reply, or fails ("error").
// The player's clipboard: what the game copied last, or what `device clipboard` put there.
class FakeClipboard : public engine::ClipboardBackend {
public:
    void Write(const std::string& value, engine::TextDone done) override {
        text = value;
        done({true, {}, {}});
    }
    void Read(engine::TextDone done) override {
        done(text ? engine::TextResult{true, *text, {}}
                  : engine::TextResult{false, {}, "the clipboard holds no text"});
    }
    std::optional<std::string> text;
};

// The player's files: the one the game kept last, or what `device file` says the player picks.
class FakeFiles : public engine::FileBackend {
public:
    void Keep(const std::string& fileName, const std::string& value, engine::TextDone done) override {
        picked = value;
        done({true, fileName, {}});
    }
    void Pick(const std::string&, engine::TextDone done) override {
        done(picked ? engine::TextResult{true, *picked, {}}
                    : engine::TextResult{false, {}, "no file was picked"});
    }
    std::optional<std::string> picked;
};

// Every GET gets the set reply, or fails ("error").
class FakeTimeServer : public engine::HttpBackend {
public:
    void Get(const std::string& url, const engine::HttpLimits&,
             std::function<void(engine::HttpResult)> done) override {
        // Until a reply is set, each request fails as it does after "error". Either way, done runs
        // before Get returns.
        if (reply) {
            done(engine::HttpResult{true, *reply, ""});
        } else {
            done(engine::HttpResult{false, "", "GET " + url + " failed: the device has no time server"});
        }
    }
    std::optional<std::string> reply;
};

// Runs only when told: a run replays the same whatever the machine's own clock does.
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
        return oneOf({"eea", "outside", "unknown", "late"}, "eea, outside, unknown or late");
    }
    if (name == "alert") {
        return oneOf({"0", "1", "none"}, "0, 1 or none");
    }
    if (name == "language") {
        return oneOf({"en", "es", "fr", "de", "pt-BR"}, "en, es, fr, de or pt-BR");
    }
    if (name == "time" || name == "clipboard" || name == "file") {
        return {}; // any reply or text; "error" (time) or "empty" (clipboard, file): none
    }
    return "unknown device setting \"" + std::string(name) +
           "\" (the settings: online, region, alert, language, time, clipboard, file)";
}

struct SimDevice::Fakes {
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::shared_ptr<FakeRegion> region = std::make_shared<FakeRegion>();
    std::shared_ptr<FakeAlert> alert; // the scene's own dialog until `device alert`
    std::shared_ptr<FakeTimeServer> time;
    std::shared_ptr<FakeMonotonicClock> clock = std::make_shared<FakeMonotonicClock>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeFiles> files = std::make_shared<FakeFiles>();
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
    f.previousRuntime = engine::ServicesRuntime::SetBackend(std::make_shared<engine::LocalServicesRuntime>());
    f.previousNotifications =
        engine::LocalNotifications::SetBackend(std::make_shared<engine::KeptNotifications>());
    f.previousRating = engine::RatingPrompt::SetBackend(std::make_shared<engine::NoRatingPrompt>());
    f.previousClipboard = engine::Clipboard::SetBackend(f.clipboard);
    f.previousFiles = engine::KeptFiles::SetBackend(f.files);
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
        f.time->reply = value == "error" ? std::nullopt : std::optional<std::string>(value);
    } else if (name == "clipboard") {
        f.clipboard->text = value == "empty" ? std::nullopt : std::optional<std::string>(value);
    } else if (name == "file") {
        f.files->picked = value == "empty" ? std::nullopt : std::optional<std::string>(value);
    }
}

void SimDevice::PassTime(double seconds) {
    fakes_->clock->seconds += seconds;
}

} // namespace sim
