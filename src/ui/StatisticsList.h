#pragma once

#include "core/PlayStatistics.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

// The statistics list the settings panel's "Statistics" page shows: one row per count of
// PlayStatistics, each value written as the game writes such numbers (money in its big-number
// text, the best throw as its floating value showed it, time in hours and minutes). It sits on a
// row of the page, so it follows the counts frame by frame only while the page is shown.
class StatisticsList : public engine::Component {
public:
    struct Row {
        Stat stat;
        engine::Text* value = nullptr;
    };
    // The play time's words: %h, %m and %s filled in (the minutes after hours, and the seconds
    // after minutes, two digits wide).
    struct TimeForms {
        std::string hours = "%h h %m min";
        std::string minutes = "%m min %s s";
    };

    std::vector<Row> Rows;
    TimeForms timeForms;

    void OnEnable() override;
    void Update() override;

    // How the list writes a value of `stat`.
    std::string Shown(Stat stat, double value) const;

    std::string_view TypeName() const override { return "StatisticsList"; }

private:
    void Refresh();
};
