#include "engine/DeviceAnswers.h"

#include <utility>

namespace engine {

namespace {
DeviceAnswerWatcher& Watcher() {
    static DeviceAnswerWatcher watcher;
    return watcher;
}
} // namespace

DeviceAnswerWatcher SetDeviceAnswerWatcher(DeviceAnswerWatcher watcher) {
    return std::exchange(Watcher(), std::move(watcher));
}

void TellDeviceAnswer(std::string_view service, bool ok, const std::string& text) {
    if (const DeviceAnswerWatcher& watcher = Watcher()) {
        watcher(service, ok, text);
    }
}

} // namespace engine
