#include "save/RestorePoint.h"

#include "engine/PreferenceStoreText.h"

#include <charconv>

namespace save {

namespace {

constexpr std::string_view kHeader = "tollivar-restore-point 1\n";
constexpr std::string_view kMade = "made ";
constexpr std::string_view kReason = "reason ";
constexpr std::string_view kChecksum = "point-checksum ";

// The line starting at `position` without its line break; moves `position` past it.
std::string_view TakeLine(std::string_view text, std::size_t& position) {
    const std::size_t newline = text.find('\n', position);
    const std::string_view line = text.substr(position, newline - position);
    position = newline == std::string_view::npos ? text.size() : newline + 1;
    return line;
}

bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

} // namespace

std::string WriteRestorePoint(std::int64_t madeAtUnixSeconds, std::string_view reason,
                              std::string_view saveText) {
    std::string text(kHeader);
    text.append(kMade).append(std::to_string(madeAtUnixSeconds)).append("\n");
    text.append(kReason).append(reason).append("\n");
    text.append(saveText);
    const std::string checksum = engine::PreferenceChecksum(text);
    text.append(kChecksum).append(checksum).append("\n");
    return text;
}

bool ReadRestorePoint(std::string_view text, RestorePoint& point, std::string& error) {
    if (!text.starts_with(kHeader)) {
        return Refuse(error, "not a restore point");
    }
    const std::size_t last = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    if (!text.ends_with("\n") || last == std::string_view::npos ||
        !text.substr(last + 1).starts_with(kChecksum)) {
        return Refuse(error, "cut off: no checksum line at its end");
    }
    const std::string_view body = text.substr(0, last + 1);
    const std::string_view checksum = text.substr(last + 1 + kChecksum.size());
    if (checksum != engine::PreferenceChecksum(body) + "\n") {
        return Refuse(error, "changed after it was made: its checksum does not match");
    }
    std::size_t position = kHeader.size();
    const std::string_view made = TakeLine(body, position);
    const std::string_view reason = TakeLine(body, position);
    if (!made.starts_with(kMade) || !reason.starts_with(kReason)) {
        return Refuse(error, "its \"made\" and \"reason\" lines are missing");
    }
    const std::string_view madeValue = made.substr(kMade.size());
    const auto parsed =
        std::from_chars(madeValue.data(), madeValue.data() + madeValue.size(), point.madeAtUnixSeconds);
    if (parsed.ec != std::errc() || parsed.ptr != madeValue.data() + madeValue.size()) {
        return Refuse(error, "its time is not a number");
    }
    point.reason = std::string(reason.substr(kReason.size()));
    std::string problem;
    if (!engine::ParsePreferences(body.substr(position), point.entries, problem)) {
        return Refuse(error, "its saved game is damaged: " + problem);
    }
    return true;
}

} // namespace save
