#include "utility/LightBlink.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "utility/UtilityLog.h"

#include <string>

namespace {

// Lists too short to blink are reported as "Lampe (<object>) : ..." and the channel is switched off.
void Report(const engine::Component& blinker, std::string_view ending) {
    engine::Log::Error(kUtilityLog, "Lampe (" + blinker.gameObject().name() + std::string(ending));
}

// Starts one channel; returns whether it stays on. `current` is the light's value now.
template <class T, class Set, class Step>
bool StartChannel(const engine::Component& blinker, bool selectedIsFirst, std::vector<T>& list, T current,
                  std::string_view onlyOne, std::string_view none, Set set, Step step) {
    const std::size_t n = list.size();
    if (selectedIsFirst) {
        // The light's own value will be one entry, so a single listed entry is enough here; an
        // empty list would leave only that one value, hence the onlyOne message.
        if (n == 0) {
            Report(blinker, onlyOne);
            return false;
        }
        list.insert(list.begin(), current);
        // Must follow the insert, because the step reads entries 0 and 1 of the list.
        step();
        return true;
    }
    if (n < 2) {
        Report(blinker, n == 1 ? onlyOne : none);
        return false;
    }
    set(list.front());
    step();
    return true;
}

// From entry `index` to the next one, wrapping after the last.
template <class T> void NextPair(const std::vector<T>& list, int& index, T& a, T& b) {
    // With three entries and index 0, successive calls give 0 to 1, 1 to 2, then 2 to 0, leaving
    // index at 0 again. The list must not be empty.
    a = list[static_cast<std::size_t>(index)];
    if (static_cast<std::size_t>(index) + 1 == list.size()) {
        b = list[0];
        index = 0;
    } else {
        b = list[static_cast<std::size_t>(index) + 1];
        ++index;
    }
}

} // namespace

LightBlink::LightBlink(const Settings& s)
    : selectedIsFirst(s.selectedIsFirst), modifyColor(s.modifyColor), colors(s.colors),
      timeColor(s.timeColor), modifyIntensity(s.modifyIntensity), intensities(s.intensities),
      timeIntensity(s.timeIntensity), modifyRange(s.modifyRange), ranges(s.ranges), timeRange(s.timeRange) {}

void LightBlink::Start() {
    lightComponent = gameObject().GetComponent<engine::Light>();
    if (!lightComponent) {
        engine::Log::Error(kUtilityLog, "Lampe (" + gameObject().name() + ") : aucune lumière sur l'objet");
        modifyColor = modifyIntensity = modifyRange = false;
        return;
    }
    engine::Light& light = *lightComponent;
    if (modifyColor) {
        countTimeColor = timeColor;
        colorIndex = 0;
        modifyColor = StartChannel(
            *this, selectedIsFirst, colors, light.color, ") : Une seule couleur est sélectionnée",
            ") : Aucune couleur sélectionnée", [&](engine::Color c) { light.color = c; },
            [this] { SetColor(); });
    }
    if (modifyIntensity) {
        countTimeIntensity = timeIntensity;
        modifyIntensity = StartChannel(
            *this, selectedIsFirst, intensities, light.intensity, ") : Une seule intensité est sélectionnée",
            ") : Aucune intensité sélectionnée", [&](float v) { light.intensity = v; },
            [this] { SetIntensity(); });
    }
    if (modifyRange) {
        countTimeRange = timeRange;
        modifyRange = StartChannel(
            *this, selectedIsFirst, ranges, light.range, ") : Une seule range est sélectionnée",
            ") : Aucune range sélectionnée", [&](float v) { light.range = v; }, [this] { SetRange(); });
    }
}

void LightBlink::Update() {
    if (!lightComponent) {
        return;
    }
    engine::Light& light = *lightComponent;
    const float dt = engine::Time::deltaTime();
    if (modifyColor) {
        // The countdown falls from timeColor to 0, so the weight falls from 1 (colorA) to 0
        // (colorB): with timeColor 2 and 0.5 left it is 0.25, three quarters of the way to colorB.
        light.color = engine::Color::Lerp(colorB, colorA, countTimeColor / timeColor);
        if (countTimeColor > 0) {
            countTimeColor -= dt;
        } else {
            SetColor();
            // Restarts from the full step time; what the countdown overshot below zero is not
            // carried over.
            countTimeColor = timeColor;
        }
    }
    if (modifyIntensity) {
        light.intensity = engine::math::Lerp(intensityB, intensityA, countTimeIntensity / timeIntensity);
        if (countTimeIntensity > 0) {
            countTimeIntensity -= dt;
        } else {
            SetIntensity();
            countTimeIntensity = timeIntensity;
        }
    }
    if (modifyRange) {
        light.range = engine::math::Lerp(rangeB, rangeA, countTimeRange / timeRange);
        if (countTimeRange > 0) {
            countTimeRange -= dt;
        } else {
            SetRange();
            countTimeRange = timeRange;
        }
    }
}

void LightBlink::SetColor() {
    NextPair(colors, colorIndex, colorA, colorB);
}

void LightBlink::SetIntensity() {
    NextPair(intensities, intensityIndex, intensityA, intensityB);
}

void LightBlink::SetRange() {
    NextPair(ranges, rangeIndex, rangeA, rangeB);
}
