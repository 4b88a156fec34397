#include "engine/DeviceAnswerTap.h"

#include "engine/Consent.h"
#include "engine/DeviceAnswers.h"
#include "engine/DeviceLanguage.h"
#include "engine/LocalNotifications.h"
#include "engine/Platform.h"
#include "engine/RatingPrompt.h"
#include "engine/ServicesRuntime.h"
#include "engine/SessionRecorder.h"

namespace engine {

namespace {

const char* Flag(bool value) {
    return value ? "true" : "false";
}

class NetworkTap : public NetworkBackend {
public:
    NetworkTap(SessionRecorder& recorder, std::shared_ptr<NetworkBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    Reachability reachability() override {
        const Reachability answer = inner_->reachability();
        recorder_.DeviceState("online", Flag(answer != Reachability::NotReachable));
        return answer;
    }
    SessionRecorder& recorder_;
    std::shared_ptr<NetworkBackend> inner_;
};

class ClockTap : public MonotonicClockBackend {
public:
    ClockTap(SessionRecorder& recorder, std::shared_ptr<MonotonicClockBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    double Seconds() override {
        const double seconds = inner_->Seconds();
        recorder_.DeviceReading("clock", RecordedDouble(seconds));
        return seconds;
    }
    SessionRecorder& recorder_;
    std::shared_ptr<MonotonicClockBackend> inner_;
};

const char* RegionWord(RegionStatus status) {
    switch (status) {
    case RegionStatus::InRegion:
        return "eea";
    case RegionStatus::NotInRegion:
        return "outside";
    case RegionStatus::Undetermined:
        break;
    }
    return "unknown";
}

// An answer given inside the question is the device's setting at that moment; one given later is
// held by the runner's device until the recording's `answer region` line.
class RegionTap : public RegionBackend, public std::enable_shared_from_this<RegionTap> {
public:
    RegionTap(SessionRecorder& recorder, std::shared_ptr<RegionBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    void CheckRegion(const std::vector<RegionCheckMethod>& methods,
                     std::function<void(RegionStatus)> answer) override {
        auto answered = std::make_shared<bool>(false);
        auto asking = std::make_shared<bool>(true);
        std::weak_ptr<RegionTap> self = weak_from_this();
        inner_->CheckRegion(methods, [self, answered, asking, answer](RegionStatus status) {
            *answered = true;
            if (auto tap = self.lock()) {
                if (*asking) {
                    tap->recorder_.DeviceReading("region", RegionWord(status));
                } else {
                    tap->recorder_.Line(std::string("answer region ") + RegionWord(status));
                }
            }
            answer(status);
        });
        *asking = false;
        if (!*answered) {
            recorder_.DeviceReading("region", "held");
        }
    }
    SessionRecorder& recorder_;
    std::shared_ptr<RegionBackend> inner_;
};

class RuntimeTap : public ServicesRuntimeBackend {
public:
    RuntimeTap(SessionRecorder& recorder, std::shared_ptr<ServicesRuntimeBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    bool IsInitialized() override {
        const bool ready = inner_->IsInitialized();
        recorder_.DeviceState("runtime", ready ? "ready" : "waiting");
        return ready;
    }
    void Initialize() override { inner_->Initialize(); }
    SessionRecorder& recorder_;
    std::shared_ptr<ServicesRuntimeBackend> inner_;
};

class RatingTap : public RatingBackend {
public:
    RatingTap(SessionRecorder& recorder, std::shared_ptr<RatingBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    bool CanRequestRating() override {
        const bool can = inner_->CanRequestRating();
        recorder_.DeviceState("rating", Flag(can));
        return can;
    }
    bool IsRatingRequestDisabled() override {
        const bool off = inner_->IsRatingRequestDisabled();
        recorder_.DeviceState("ratingoff", Flag(off));
        return off;
    }
    void RequestRating() override { inner_->RequestRating(); }
    SessionRecorder& recorder_;
    std::shared_ptr<RatingBackend> inner_;
};

class NotificationsTap : public NotificationBackend {
public:
    NotificationsTap(SessionRecorder& recorder, std::shared_ptr<NotificationBackend> inner)
        : recorder_(recorder), inner_(std::move(inner)) {}
    void SetConsent(bool granted) override { inner_->SetConsent(granted); }
    bool consentGranted() override {
        const bool granted = inner_->consentGranted();
        recorder_.DeviceState("notifications", granted ? "granted" : "denied");
        return granted;
    }
    void Schedule(const LocalNotification& notification) override { inner_->Schedule(notification); }
    SessionRecorder& recorder_;
    std::shared_ptr<NotificationBackend> inner_;
};

template <class T, class Make> std::shared_ptr<T> OrMade(std::shared_ptr<T> backend, Make make) {
    return backend ? backend : make();
}

} // namespace

struct DeviceAnswerTap::Wrapped {
    std::shared_ptr<NetworkBackend> network;
    std::shared_ptr<MonotonicClockBackend> clock;
    std::shared_ptr<RegionBackend> region;
    std::shared_ptr<ServicesRuntimeBackend> runtime;
    std::shared_ptr<RatingBackend> rating;
    std::shared_ptr<NotificationBackend> notifications;
    DeviceAnswerWatcher previousWatcher;
};

DeviceAnswerTap::DeviceAnswerTap(SessionRecorder& recorder) : wrapped_(std::make_unique<Wrapped>()) {
    Wrapped& w = *wrapped_;
    auto network = std::make_shared<NetworkTap>(recorder, nullptr);
    w.network = Network::SetBackend(network);
    network->inner_ = OrMade(w.network, platform::MakeNetworkBackend);

    MonotonicClock::Seconds(); // makes the device's own clock, to be wrapped
    auto clock = std::make_shared<ClockTap>(recorder, nullptr);
    w.clock = MonotonicClock::SetBackend(clock);
    clock->inner_ = w.clock;

    auto region = std::make_shared<RegionTap>(recorder, nullptr);
    w.region = Consent::SetRegionBackend(region);
    region->inner_ = OrMade(w.region, platform::MakeRegionBackend);

    auto runtime = std::make_shared<RuntimeTap>(recorder, nullptr);
    w.runtime = ServicesRuntime::SetBackend(runtime);
    runtime->inner_ = OrMade(w.runtime, [] { return std::make_shared<LocalServicesRuntime>(); });

    auto rating = std::make_shared<RatingTap>(recorder, nullptr);
    w.rating = RatingPrompt::SetBackend(rating);
    rating->inner_ = OrMade(w.rating, [] { return std::make_shared<NoRatingPrompt>(); });

    auto notifications = std::make_shared<NotificationsTap>(recorder, nullptr);
    w.notifications = LocalNotifications::SetBackend(notifications);
    notifications->inner_ = OrMade(w.notifications, platform::MakeNotificationBackend);

    // The language the device's user reads, which the game's texts follow.
    recorder.DeviceReading("language", RecordedText(DeviceLanguage::Code()));
    // The late answers: the runner's device holds each question until its `answer` line.
    recorder.DeviceReading("time", "held");
    recorder.DeviceReading("clipboard", "held");
    recorder.DeviceReading("file", "held");
    w.previousWatcher =
        SetDeviceAnswerWatcher([&recorder](std::string_view service, bool ok, const std::string& text) {
            recorder.Line("answer " + std::string(service) + (ok ? " ok " : " error ") + RecordedText(text));
        });
}

DeviceAnswerTap::~DeviceAnswerTap() {
    Wrapped& w = *wrapped_;
    // The wrapped ones go back (the platform's own, made here, stay with the wrapper and go).
    Network::SetBackend(w.network);
    MonotonicClock::SetBackend(w.clock);
    Consent::SetRegionBackend(w.region);
    ServicesRuntime::SetBackend(w.runtime);
    RatingPrompt::SetBackend(w.rating);
    LocalNotifications::SetBackend(w.notifications);
    SetDeviceAnswerWatcher(std::move(w.previousWatcher));
}

} // namespace engine
