#include "components/DanceMoves.h"

#include "core/Clicker.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"

#include <string>

void DanceMoves::Update() {
    Clicker* clicker = Clicker::Instance();
    if (!clicker) {
        return;
    }
    int count = clicker->swipeCount;
    // The count only grows by dance moves; it falls back to 0 when a streak ends.
    if (count > seenSwipeCount) {
        if (auto* animator = GetComponent<engine::Animator>()) {
            animator->SetTrigger("Dance" + std::to_string(nextMove + 1));
            nextMove = (nextMove + 1) % 3;
        }
    }
    seenSwipeCount = count;
}
