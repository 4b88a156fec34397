#include "economy/UpgradeManger.h"

// The upgrade rows, their prices and their buy buttons come with the upgrade menu; until then
// the panel holds no rows and there is nothing to redraw.
void UpgradeManger::Start() {}
