#pragma once

// Short sentences about what just happened in the game ("Step 3 of 10 passed"), for players who do
// not see the screen: the page speaks them through a live region. Each one is also an info line of
// the log ("access"), so that tests read them where they read the rest.

#include "engine/LogCategory.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

// Queues the sentence on the running engine (none running: only the log line).
void Announce(std::string sentence);
// The sentences queued since the last call, oldest first. A front end that never takes them keeps
// only the latest few.
std::vector<std::string> TakeAnnouncements(Engine& engine);

} // namespace engine
