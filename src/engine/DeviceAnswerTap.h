#pragma once

// Listens to the device's answers for a SessionRecorder: each service's backend is wrapped in one
// that hands the answer on unchanged and tells the recorder what it was, and the late answers
// (HTTP replies, the clipboard's and files' texts) are heard as the game hears them. Taken away,
// it puts every backend it wrapped back.

#include <memory>

namespace engine {

class SessionRecorder;

class DeviceAnswerTap {
public:
    explicit DeviceAnswerTap(SessionRecorder& recorder);
    ~DeviceAnswerTap();
    DeviceAnswerTap(const DeviceAnswerTap&) = delete;
    DeviceAnswerTap& operator=(const DeviceAnswerTap&) = delete;

private:
    struct Wrapped;
    std::unique_ptr<Wrapped> wrapped_;
};

} // namespace engine
