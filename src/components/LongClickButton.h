#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

// Turns an upgrade row's buy button into a press-and-hold button: a press buys at once (one level
// by the row's Upgrade, on the button's parent, or the amount the buy-amount switch chose), and
// once the button has been held `requiredHoldTime` it buys as much again every 0.05 s for as long
// as it is held. The button shrinks to
// 0.9 while pressed and bounces back to 1 when let go.
class LongClickButton : public engine::Component, public engine::PointerHandler {
public:
    // Declared for the scene's listeners; the button itself never raises it.
    engine::UiEvent onLongClick;
    // Presses are taken only while set (the row sets it with its buy button).
    bool interactible = true;
    float requiredHoldTime = 0.5f;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void Update() override;
    // Hidden while held, the button lets go: it must not buy on when it is shown again.
    void OnDisable() override;
    // The release: bounce back to size and stop repeating.
    void Reset();

    bool held() const { return pointerDown; }

    std::string_view TypeName() const override { return "LongClickButton"; }

private:
    void BuyOnce();

    bool pointerDown = false;
    float pointerDownTimer = 0;
    float timeBetweenAction = 0.05f;
};
