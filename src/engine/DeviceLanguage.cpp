#include "engine/DeviceLanguage.h"

#include "engine/Platform.h"

namespace engine {

namespace {
std::optional<std::string>& Override() {
    static std::optional<std::string> code;
    return code;
}
} // namespace

std::string DeviceLanguage::Code() {
    return Override() ? *Override() : platform::DeviceLanguageCode();
}

void DeviceLanguage::Set(std::optional<std::string> code) {
    Override() = std::move(code);
}

} // namespace engine
