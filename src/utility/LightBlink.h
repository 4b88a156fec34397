#pragma once

#include "engine/Component.h"
#include "engine/Light.h"
#include "engine/Math.h"

#include <string_view>
#include <vector>

// Makes the light on its own object cycle endlessly through lists of colours, intensities and
// ranges. Each property is a channel of its own, on or off, with its own step time; a step fades
// from one entry to the next and the last entry wraps to the first.
class LightBlink : public engine::Component {
public:
    // What the scene sets on a placed blinker.
    struct Settings {
        bool selectedIsFirst = false; // the light's own value at start goes in front of each enabled list
        bool modifyColor = false;
        std::vector<engine::Color> colors;
        float timeColor = 1;
        bool modifyIntensity = false;
        std::vector<float> intensities;
        float timeIntensity = 1;
        bool modifyRange = false;
        std::vector<float> ranges;
        float timeRange = 1;
    };

    LightBlink() = default;
    explicit LightBlink(const Settings& settings);

    void Start() override;
    void Update() override;

    // One step of a channel: the next pair of entries to fade between.
    void SetColor();
    void SetIntensity();
    void SetRange();

    std::string_view TypeName() const override { return "LightBlink"; }

private:
    bool selectedIsFirst = false;
    bool modifyColor = false;
    std::vector<engine::Color> colors;
    float timeColor = 1;
    bool modifyIntensity = false;
    std::vector<float> intensities;
    float timeIntensity = 1;
    bool modifyRange = false;
    std::vector<float> ranges;
    float timeRange = 1;

    float countTimeColor = 0, countTimeIntensity = 0, countTimeRange = 0;
    engine::Color colorA, colorB;
    float intensityA = 0, intensityB = 0;
    float rangeA = 0, rangeB = 0;
    int colorIndex = 0, intensityIndex = 0, rangeIndex = 0;
    engine::Light* lightComponent = nullptr;
};
