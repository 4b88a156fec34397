#pragma once

#include <memory>

namespace engine {

// The device-services runtime that hosts consent, notifications, the rating prompt and analytics.
// It may take a while to be ready after Initialize: callers ask IsInitialized and come back later.

class ServicesRuntimeBackend {
public:
    virtual ~ServicesRuntimeBackend() = default;
    virtual bool IsInitialized() = 0;
    virtual void Initialize() = 0;
};

class ServicesRuntime {
public:
    static bool IsInitialized();
    static void Initialize();
    // Installs a backend (null: the local one) and returns the one it replaces.
    static std::shared_ptr<ServicesRuntimeBackend>
    SetBackend(std::shared_ptr<ServicesRuntimeBackend> backend);
};

// The runtime of this device: everything it hosts is local, so it is ready as soon as it is started.
class LocalServicesRuntime : public ServicesRuntimeBackend {
public:
    bool IsInitialized() override { return initialized_; }
    void Initialize() override { initialized_ = true; }

private:
    bool initialized_ = false;
};

} // namespace engine
