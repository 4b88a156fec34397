#include "economy/BonusManager.h"

bool BonusManager::moneyRain = false;
bool BonusManager::billsGun = false;
bool BonusManager::multiplicator = false;
