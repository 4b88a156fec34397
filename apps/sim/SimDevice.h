#pragma once

// The device the headless game runs on: fakes of the services a phone or a browser would answer
// (the network, the region, the notification question, the time server), set by the scenario's
// `device NAME VALUE` lines, and its monotonic clock, which the runner moves on with the frames it
// plays and the trips to the background. Installed for one scenario and taken away after it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// What `device NAME VALUE` may say; the parser and the device share it. Empty when the line is
// right, otherwise what is wrong with it.
std::string CheckDeviceSetting(std::string_view name, std::string_view value);

class SimDevice {
public:
    // With a time address, the real HTTP client asks that server; without, `device time` answers.
    explicit SimDevice(std::string timeUrl = {});
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // A checked setting (CheckDeviceSetting); holds until changed.
    void Set(std::string_view name, const std::string& value);
    // A late answer of a recording (`answer`) to the oldest question of that service still held;
    // empty when it was given, otherwise why it could not be.
    std::string Answer(std::string_view service, std::string_view word, const std::string& text);
    // The device's monotonic clock moves on by `seconds`.
    void PassTime(double seconds);

private:
    struct Fakes;
    std::unique_ptr<Fakes> fakes_;
};

} // namespace sim
