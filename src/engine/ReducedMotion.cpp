#include "engine/ReducedMotion.h"

#include "engine/Platform.h"
#include "engine/ServiceSlot.h"

namespace engine {

namespace {

struct Motion {
    ServiceSlot<ReducedMotionBackend> backend;
    bool on = false;
};

Motion& M() {
    static Motion motion;
    return motion;
}

} // namespace

bool ReducedMotion::On() {
    return M().on;
}

void ReducedMotion::Set(bool on) {
    M().on = on;
}

bool ReducedMotion::DevicePrefers() {
    return M().backend.Get(platform::MakeReducedMotionBackend).DevicePrefersReducedMotion();
}

std::shared_ptr<ReducedMotionBackend>
ReducedMotion::SetBackend(std::shared_ptr<ReducedMotionBackend> backend) {
    return M().backend.Swap(std::move(backend));
}

} // namespace engine
