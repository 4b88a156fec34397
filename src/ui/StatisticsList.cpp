#include "ui/StatisticsList.h"

#include "core/NumberFormat.h"
#include "core/ValueText.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

std::string TwoDigits(long long n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02lld", n % 100);
    return text;
}

std::string Fill(std::string form, std::string_view mark, const std::string& with) {
    for (std::size_t at = form.find(mark); at != std::string::npos; at = form.find(mark, at + with.size())) {
        form.replace(at, mark.size(), with);
    }
    return form;
}

std::string PlayTime(double seconds, const StatisticsList::TimeForms& forms) {
    const long long whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0) {
        return Fill(Fill(forms.hours, "%h", std::to_string(hours)), "%m", TwoDigits(minutes));
    }
    return Fill(Fill(forms.minutes, "%m", std::to_string(minutes)), "%s", TwoDigits(rest));
}

} // namespace

void StatisticsList::OnEnable() {
    Refresh();
}

void StatisticsList::Update() {
    Refresh();
}

void StatisticsList::Refresh() {
    const PlayStatistics* counts = PlayStatistics::Current();
    for (const Row& row : Rows) {
        if (row.value) {
            row.value->text = Shown(row.stat, counts ? counts->Value(row.stat) : 0);
        }
    }
}

std::string StatisticsList::Shown(Stat stat, double value) const {
    switch (stat) {
    case Stat::SecondsPlayed:
        return PlayTime(value, timeForms);
    case Stat::MoneyEarned:
        return ValueText::Adapt(static_cast<float>(std::min(value, static_cast<double>(FLT_MAX))));
    case Stat::BestThrow: {
        // As the throw's floating value showed it.
        const float v = static_cast<float>(value);
        return v < 1000 ? ShownNumber(FormatFixed(v, 2)) : ValueText::Adapt(v);
    }
    default:
        return std::to_string(static_cast<long long>(std::floor(value)));
    }
}
