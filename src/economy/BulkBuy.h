#pragma once

// Buying several levels of an upgrade row with one press of its buy button. Each level is bought
// exactly as a single press buys it (the row's Upgrade), one after the other, and the run stops
// where a single press would no longer be taken: the button disabled (the wallet or the rubies
// short, a ruby item finished) or the row gone from the screen.

class UpgradeManger;

// The buy-amount switch's three choices, in the order of its buttons and as the saved key holds
// them.
enum class BuyChoice { One = 0, Ten = 1, Max = 2 };

// The choice kept in the saved key; a value the switch never writes reads as one level.
BuyChoice ChosenBuyAmount();
void KeepBuyAmount(BuyChoice choice);

// The most levels a press buys for a choice. MAX stops at a thousand levels a press, so that a
// save whose prices no longer grow (a price of 0) cannot hold the game for minutes; the next
// press (or the held button) goes on from there.
int MostLevels(BuyChoice choice);
inline constexpr int kMostLevelsAtOnce = 1000;

// The levels a press of `row`'s buy button buys with the chosen amount; during the tutorial's
// upgrade lesson a press buys one level, as the lesson expects. Returns the levels bought.
int BuyChosenAmount(UpgradeManger& row);
// Buys up to `most` levels of `row`, each as one press would; returns the levels bought.
int BuyLevels(UpgradeManger& row, int most);
