#pragma once

#include "core/PlayStatistics.h"
#include "engine/Component.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

// The statistics list the settings panel opens: one row per count of PlayStatistics, each value
// written as the game writes such numbers (money in its big-number text, the best throw as its
// floating value showed it, time in hours and minutes). It sits on the root it shows, so it
// follows the counts frame by frame only while it is open.
class StatisticsPanel : public engine::Component {
public:
    struct Row {
        Stat stat;
        engine::Text* value = nullptr;
    };
    // The play time's words: %h, %m and %s filled in (minutes and seconds two digits wide).
    struct TimeForms {
        std::string hours = "%h h %m min";
        std::string minutes = "%m min %s s";
    };

    std::vector<Row> Rows;
    TimeForms timeForms;

    void Open();
    void Close();
    bool open() const;
    void Update() override;

    // How the list writes a value of `stat`.
    std::string Shown(Stat stat, double value) const;

    std::string_view TypeName() const override { return "StatisticsPanel"; }

private:
    void Refresh();
};
