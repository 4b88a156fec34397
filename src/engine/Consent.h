#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The data-privacy consent service: where the device is (inside the European Economic Area or
// not), what the player agreed to, and the service's own consent dialog.

enum class RegionStatus { InRegion, NotInRegion, Undetermined };

// The ways of telling the region, tried in the order given until one can tell.
enum class RegionCheckMethod { NetworkCountry, OnlineLookup, DeviceLocale, DeviceTimeZone };

class RegionBackend {
public:
    virtual ~RegionBackend() = default;
    // Answers once, on the main thread, possibly before it returns.
    virtual void CheckRegion(const std::vector<RegionCheckMethod>& methods,
                             std::function<void(RegionStatus)> answer) = 0;
};

class Consent {
public:
    static void CheckRegion(const std::vector<RegionCheckMethod>& methods,
                            std::function<void(RegionStatus)> answer);

    // The player settled consent for these kinds of data use (a set of flags; 0: none).
    static void Grant(unsigned kinds);
    static bool granted();
    static unsigned grantedKinds();

    // Shows the service's own consent dialog through the presenter the scene installed; logged
    // and dropped when the scene has none.
    static void ShowDialog(bool dismissible);
    using DialogPresenter = std::function<void(bool dismissible)>;
    // Returns an id for RemoveDialogPresenter; the latest presenter shows the dialog.
    static int SetDialogPresenter(DialogPresenter presenter);
    static void RemoveDialogPresenter(int id);

    // Installs a region backend (null: the platform's) and returns the one it replaces.
    static std::shared_ptr<RegionBackend> SetRegionBackend(std::shared_ptr<RegionBackend> backend);
    // Forgets what was granted (tests, the runner between scenarios).
    static void Reset();
};

// The region of this device from what it says about itself, without an online lookup or a
// telephony network: its locale (the country of "fr_FR.UTF-8" or "fr-FR") and its time zone
// ("Europe/Paris"). Undetermined when neither tells.
class LocalRegion : public RegionBackend {
public:
    LocalRegion(std::string locale, std::string timeZone)
        : locale_(std::move(locale)), timeZone_(std::move(timeZone)) {}
    void CheckRegion(const std::vector<RegionCheckMethod>& methods,
                     std::function<void(RegionStatus)> answer) override;

private:
    std::string locale_;
    std::string timeZone_;
};

// What a locale or a time zone name tells of the region: Undetermined when nothing.
RegionStatus RegionOfLocale(std::string_view locale);
RegionStatus RegionOfTimeZone(std::string_view timeZone);

} // namespace engine
