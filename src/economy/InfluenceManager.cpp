#include "economy/InfluenceManager.h"

// The property rows come with the influence panel; until then it holds none.
void InfluenceManager::Refresh(bool /*firstStart*/) {}
