/*
 * Forwards runtime calls to a replaceable backend held in one slot, passing the slot a factory for
 * LocalServicesRuntime as the default. Analytics stands apart: it is a plain process-wide flag, so
 * swapping the runtime's backend neither sets nor clears it.
 */
#include "engine/ServicesRuntime.h"

#include "engine/Analytics.h"
#include "engine/ServiceSlot.h"

namespace engine {

namespace {

ServiceSlot<ServicesRuntimeBackend>& Runtime() {
    static ServiceSlot<ServicesRuntimeBackend> slot;
    return slot;
}

ServicesRuntimeBackend& Backend() {
    return Runtime().Get([] { return std::make_shared<LocalServicesRuntime>(); });
}

bool g_analytics = false;

} // namespace

bool ServicesRuntime::IsInitialized() {
    return Backend().IsInitialized();
}
void ServicesRuntime::Initialize() {
    Backend().Initialize();
}
std::shared_ptr<ServicesRuntimeBackend>
ServicesRuntime::SetBackend(std::shared_ptr<ServicesRuntimeBackend> backend) {
    return Runtime().Swap(std::move(backend));
}

void Analytics::Initialize() {
    g_analytics = true;
}
bool Analytics::IsInitialized() {
    return g_analytics;
}
void Analytics::Reset() {
    g_analytics = false;
}

} // namespace engine
