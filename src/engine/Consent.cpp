#include "engine/Consent.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ServiceSlot.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

struct ConsentState {
    ServiceSlot<RegionBackend> region;
    PresenterList<Consent::DialogPresenter> presenters;
    bool granted = false;
    unsigned kinds = 0;
};

// Built on the first call, so code that runs during static initialisation can already use it.
ConsentState& S() {
    static ConsentState state;
    return state;
}

// The European Economic Area: the European Union, Iceland, Liechtenstein and Norway.
constexpr std::array<std::string_view, 30> kAreaCountries = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};

// The time zones of the area's countries (Europe/Zurich, Europe/London and the other European
// zones outside it are not listed, nor are the aliases "CET" or "UTC", which tell no country).
constexpr std::array<std::string_view, 39> kAreaZones = {
    "Europe/Amsterdam", "Europe/Athens",    "Europe/Berlin",    "Europe/Bratislava",  "Europe/Brussels",
    "Europe/Bucharest", "Europe/Budapest",  "Europe/Busingen",  "Europe/Copenhagen",  "Europe/Dublin",
    "Europe/Helsinki",  "Europe/Lisbon",    "Europe/Ljubljana", "Europe/Luxembourg",  "Europe/Madrid",
    "Europe/Malta",     "Europe/Mariehamn", "Europe/Nicosia",   "Europe/Oslo",        "Europe/Paris",
    "Europe/Prague",    "Europe/Riga",      "Europe/Rome",      "Europe/Sofia",       "Europe/Stockholm",
    "Europe/Tallinn",   "Europe/Vaduz",     "Europe/Vienna",    "Europe/Vilnius",     "Europe/Warsaw",
    "Europe/Zagreb",    "Asia/Nicosia",     "Asia/Famagusta",   "Atlantic/Reykjavik", "Atlantic/Azores",
    "Atlantic/Madeira", "Atlantic/Canary",  "Africa/Ceuta",     "Arctic/Longyearbyen"};

template <std::size_t N> bool Listed(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Gives Undetermined unless a two-letter country is found. "de_AT.UTF-8" is cut at the dot to
// "de_AT", leaving "AT", which is in the area. With neither '.' nor '@' both finds give npos, and
// the whole string is kept.
RegionStatus RegionOfLocale(std::string_view locale) {
    // language[_-]COUNTRY[.charset][@modifier]: only the country tells.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    const std::size_t cut = locale.find_first_of("_-");
    if (cut == std::string_view::npos) {
        return RegionStatus::Undetermined;
    }
    std::string_view rest = locale.substr(cut + 1);
    // "zh-Hant-TW": a script may stand before the country.
    if (const std::size_t next = rest.find_first_of("_-"); next != std::string_view::npos && next == 4) {
        // Skips the four script letters and their separator: "Hant-TW" becomes "TW".
        rest = rest.substr(5);
    }
    rest = rest.substr(0, rest.find_first_of("_-"));
    // Turns away what is no country code, such as the "419" of "es-419" or the lone script of
    // "zh-Hant". The cast to unsigned char is needed because isalpha is undefined for negative
    // values.
    if (rest.size() != 2 || !std::isalpha(static_cast<unsigned char>(rest[0])) ||
        !std::isalpha(static_cast<unsigned char>(rest[1]))) {
        return RegionStatus::Undetermined;
    }
    // The list is in capitals and compared exactly, so "de_at" matches only after this.
    const std::string country{static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))),
                              static_cast<char>(std::toupper(static_cast<unsigned char>(rest[1])))};
    return Listed(kAreaCountries, country) ? RegionStatus::InRegion : RegionStatus::NotInRegion;
}

// The area's list must be tried first, since any other name with a slash counts as outside unless
// its prefix is "Etc" or "SystemV".
RegionStatus RegionOfTimeZone(std::string_view timeZone) {
    if (Listed(kAreaZones, timeZone)) {
        return RegionStatus::InRegion;
    }
    // A named place elsewhere ("America/New_York", "Europe/London") is outside; an alias or an
    // offset ("UTC", "Etc/GMT+1", "CET") tells no place.
    const std::size_t slash = timeZone.find('/');
    if (slash == std::string_view::npos || timeZone.substr(0, slash) == "Etc" ||
        timeZone.substr(0, slash) == "SystemV") {
        return RegionStatus::Undetermined;
    }
    return RegionStatus::NotInRegion;
}

// Tries the methods in the caller's order and calls `answer` exactly once, before returning. With
// locale "en" and zone "Europe/Paris", the locale cannot tell and the zone gives InRegion. An
// empty list gives Undetermined.
void LocalRegion::CheckRegion(const std::vector<RegionCheckMethod>& methods,
                              std::function<void(RegionStatus)> answer) {
    for (RegionCheckMethod method : methods) {
        RegionStatus status = RegionStatus::Undetermined;
        if (method == RegionCheckMethod::DeviceLocale) {
            status = RegionOfLocale(locale_);
        } else if (method == RegionCheckMethod::DeviceTimeZone) {
            status = RegionOfTimeZone(timeZone_);
        }
        // No telephony network and no online lookup here: those methods cannot tell.
        if (status != RegionStatus::Undetermined) {
            answer(status);
            return;
        }
    }
    answer(RegionStatus::Undetermined);
}

void Consent::CheckRegion(const std::vector<RegionCheckMethod>& methods,
                          std::function<void(RegionStatus)> answer) {
    S().region.Get(platform::MakeRegionBackend).CheckRegion(methods, std::move(answer));
}

// Replaces the earlier kinds instead of adding to them: Grant(1) and then Grant(2) leaves 2.
// Grant(0) still counts as granted, as the flag is kept apart from the kinds.
void Consent::Grant(unsigned kinds) {
    S().granted = true;
    S().kinds = kinds;
}
bool Consent::granted() {
    return S().granted;
}
unsigned Consent::grantedKinds() {
    return S().kinds;
}

void Consent::ShowDialog(bool dismissible) {
    const DialogPresenter* presenter = S().presenters.latest();
    if (!presenter) {
        Log::Error(logs::Platform, "The consent dialog cannot be shown: the scene has none");
        return;
    }
    (*presenter)(dismissible);
}

int Consent::SetDialogPresenter(DialogPresenter presenter) {
    return S().presenters.Add(std::move(presenter));
}

void Consent::RemoveDialogPresenter(int id) {
    S().presenters.Remove(id);
}

std::shared_ptr<RegionBackend> Consent::SetRegionBackend(std::shared_ptr<RegionBackend> backend) {
    return S().region.Swap(std::move(backend));
}

// Clears the grant only: the region backend and the registered presenters stay as they are.
void Consent::Reset() {
    S().granted = false;
    S().kinds = 0;
}

} // namespace engine
