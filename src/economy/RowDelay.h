#pragma once

#include <functional>

// A delayed action of a menu row that must happen even when the row's tab is closed first (a row
// in a hidden tab is inactive, and what waits on an inactive object is dropped): it waits on the
// game manager, which is never hidden. The action should hold what it touches by WeakRef.
void AfterEvenIfHidden(float seconds, std::function<void()> action);
