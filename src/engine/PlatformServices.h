#pragma once

#include "engine/Services.h"

#include <memory>

// The platform's own service backends: ServicesDesktop.cpp or ServicesWeb.cpp, one per build.
namespace engine::platform {

std::shared_ptr<HapticsBackend> MakeHapticsBackend();
std::shared_ptr<NetworkBackend> MakeNetworkBackend();
std::shared_ptr<UrlOpener> MakeUrlOpener();
std::shared_ptr<HttpBackend> MakeHttpBackend();

} // namespace engine::platform
