/*
 * Hands the action to the game manager's timer; without a game manager it never runs.
 */
#include "economy/RowDelay.h"

#include "core/GameManager.h"
#include "utility/ExtMono.h"

#include <utility>

void AfterEvenIfHidden(float seconds, std::function<void()> action) {
    if (GameManager* game = GameManager::Instance()) {
        ExtMono::Invoke(*game, std::move(action), seconds);
    }
}
