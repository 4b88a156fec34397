#pragma once

// The device's late answers as the game hears them: an HTTP reply, a clipboard's or a file's
// text. The facades tell each one here on the main thread, just before the game's callback runs
// at the start of the frame it arrived on, so a recorder of the session can say on which frame
// each came and what it said.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// `service` is "http", "clipboard" or "file"; `text` the body or text when ok, the error when not.
using DeviceAnswerWatcher = std::function<void(std::string_view service, bool ok, const std::string& text)>;

// Installs the watcher (empty: none) and returns the one it replaces.
DeviceAnswerWatcher SetDeviceAnswerWatcher(DeviceAnswerWatcher watcher);
// Called by the facades.
void TellDeviceAnswer(std::string_view service, bool ok, const std::string& text);

} // namespace engine
