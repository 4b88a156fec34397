#include "SimulatedPlayer.h"

#include "GameSession.h"
#include "Profile.h"
#include "RowChoice.h"
#include "ShownText.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace sim {

namespace {

// The names the player finds things by (the scene's object names).
const std::string kMoney = "Canvas/Header/MoneyText";
const std::string kRubies = "Canvas/Header/Rubies/RubyText";
const std::string kInfluence = "Canvas/Header/InfluenceText";
const std::string kLevel = "Canvas/Header/LevelText";
const std::string kMenu = "Canvas/MenuDock/Menu";
const std::string kMenuTitle = "Canvas/MenuDock/Menu/Title";
const std::string kClose = "Canvas/MenuDock/Menu/Close";
const std::string kUpgradeList = "Canvas/MenuDock/Menu/Scroll0/Content";
const std::string kShopList = "Canvas/MenuDock/Menu/Scroll1/Content";
const std::string kAchievementList = "Canvas/MenuDock/Menu/Scroll2/Content";
// The properties stand in a panel of their own in the home view's list.
const std::string kEstateList = "Canvas/MenuDock/Menu/Scroll3/Content/PanelInflueunce";
const std::string kChrono = "Canvas/Chrono";
const std::string kBossButton = "Canvas/BossButton";
const std::string kMoneyNeed = "Canvas/StepUI/MoneyNeed";
const std::string kConverter = "Canvas/PrestigeConverter";
const std::string kConfirm = "*/InfluenceConverter/Confirm";
const std::string kPopUpClaims[] = {"*/DailyReward/Claim", "*/PremiumDailyReward/Claim"};
const std::string kBoosters[] = {"moneyRain", "billsGun", "multiplicator"};

std::string Tab(const std::string& name) {
    return "Canvas/MenuButton/" + name;
}
std::string Booster(const std::string& name) {
    return "Canvas/Bonus/" + name;
}
std::string Pointer(int index) {
    return "Canvas/Tuto/Pointer" + std::to_string(index);
}
// What stands in a hint's place once its first gesture is done, until its lesson is over.
std::string FollowUp(int index) {
    return "Canvas/Tuto/FollowUp" + std::to_string(index);
}

// The tutorial's hints, Pointer0 to Pointer8 (and their follow-ups).
constexpr int kHints = 9;
// A person's pauses: a menu slides in and out in 0.3 s, and the eye follows a press.
constexpr double kMenuSlide = 0.4;
constexpr double kBetweenBuys = 0.1;
constexpr double kAfterClaim = 0.5;
// The top of an open menu's panel is at least this high on the screen (the menu buttons' dock is
// lower).
constexpr float kMenuInSight = 300;
// The pace is smoothed over about five looks; a battle lost with almost nothing filled counts as
// this share, so the pace asked for a retry stays within reach.
constexpr double kPaceSmoothing = 0.2;
constexpr double kLeastShareSeen = 0.05;
// Seconds of play on the steps after a lost battle before its pace is taken again.
constexpr double kPaceSettles = 20;
// The clothes upgrades are looked into every few minutes anyway, whatever the player remembers.
constexpr double kUpgradesRevisit = 180;
// The shop and the estate are looked into again after this many seconds at the earliest.
constexpr double kMenuRevisit = 30;
// A menu visit buys at most this many levels before the player looks up again.
constexpr int kMostBuysAVisit = 200;

// Where the thumb goes on the stage: a grid over the middle of the screen, above the menu
// buttons and below the step bar, kept to the points where no button is.
constexpr float kStageLeft = 330, kStageRight = 750, kStageBottom = 560, kStageTop = 1320, kStageStep = 60;
// A swipe goes up this far over its held frames, fast enough to throw a bill on each of them.
constexpr float kSwipeLength = 600;
constexpr int kSwipeFrames = 4;
// With the bills gun the finger stays down and rubs slowly up the stage.
constexpr float kRubLength = 240;

// A booster's button name as its upgrade row is named ("moneyRain": "moneyrain").
std::string LowerCase(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool IsRubyRow(const ShownRow& row) {
    const engine::GameObject* icon = row.button->Find("Icon");
    const auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
    return image && image->sprite && image->sprite->name == "Ruby";
}

RowOffer OfferOf(const ShownRow& row) {
    RowOffer offer;
    offer.name = row.name;
    offer.price = ReadAmount(Screen::Text(row.button->Find("Price")));
    offer.affordable = Screen::Pressable(row.button);
    offer.owned = Screen::Shown(row.row->Find("LevelItem"));
    return offer;
}

} // namespace

SimulatedPlayer::SimulatedPlayer(GameSession& game, const Profile& profile, PlayerMemory& memory,
                                 std::mt19937_64& random, double playedBefore)
    : game_(game), profile_(profile), memory_(memory), random_(random), screen_(*game.engine()),
      playedBefore_(playedBefore), startFrame_(game.frameCount()) {
    FindStage();
}

double SimulatedPlayer::Now() const {
    return playedBefore_ + static_cast<double>(game_.frameCount() - startFrame_) / 60.0;
}

void SimulatedPlayer::PlayUntil(double until) {
    double nextLook = Now();
    while (Now() < until) {
        if (Now() >= nextLook) {
            NoteLevel();
            NotePace();
            profile_.look(*this);
            nextLook = Now() + profile_.lookEvery;
            continue;
        }
        if (profile_.gesturesPerSecond > 0) {
            Beat();
        } else {
            Wait(std::min(nextLook, until) - Now());
        }
    }
}

int SimulatedPlayer::Level() {
    return screen_.Count(kLevel).value_or(0);
}

bool SimulatedPlayer::BattleOn() {
    return screen_.Shown(kChrono);
}

// The panel stays shown once opened; closed, it rests below the menu buttons, out of sight.
bool SimulatedPlayer::MenuOpen() {
    const engine::GameObject* menu = screen_.Find(kMenu);
    return Screen::Shown(menu) && engine::ScreenRectOf(menu->transform()).max.y > kMenuInSight;
}

void SimulatedPlayer::NoteLevel() {
    const int level = Level();
    if (level == memory_.level) {
        return;
    }
    memory_.lostInARow = 0;
    if (level > memory_.level && memory_.level > 0) {
        memory_.previousLevelTook = Now() - memory_.levelSince;
    } else {
        memory_.previousLevelTook.reset(); // a new run, or the first look
    }
    if (level < memory_.level) { // a new run: the prices and the pace it knew are gone with the old one
        memory_.cheapestUpgrade.reset();
        memory_.cheapestRubyUpgrade.reset();
        memory_.cheapestProperty.reset();
        memory_.pace = 0;
        memory_.missing.reset();
        memory_.lostAt.reset();
    }
    memory_.level = level;
    memory_.levelSince = Now();
}

// The eye follows the money still missing on the step bar: how fast it shrinks is the player's
// pace; in a boss battle, how much of the goal it filled before the time ran out.
void SimulatedPlayer::NotePace() {
    const std::optional<double> missing = screen_.Amount(kMoneyNeed);
    const double now = Now();
    const bool battle = BattleOn();
    if (battle && missing) {
        if (!memory_.battleGoal) {
            memory_.battleGoal = missing;
        }
        memory_.battleMissing = *missing;
    } else if (!battle && memory_.battleGoal) {
        if (screen_.Shown(kBossButton)) { // lost: the retry button is offered
            const double filled = *memory_.battleGoal - memory_.battleMissing;
            const double share = std::clamp(filled / *memory_.battleGoal, kLeastShareSeen, 1.0);
            memory_.lostAt = now;
            ++memory_.lostInARow;
            memory_.lostShare = share;
            memory_.lostPace = memory_.pace;
            memory_.paceToWin.reset();
        }
        memory_.battleGoal.reset();
        memory_.missing.reset();
    }
    // The pace is read between two looks at the same step: a new step shows a bigger amount, and
    // a battle, or the step it falls back to, another goal.
    const bool sameStep = !battle && missing && memory_.missing && *missing < *memory_.missing;
    if (sameStep && now > memory_.missingReadAt) {
        const double sample = (*memory_.missing - *missing) / (now - memory_.missingReadAt);
        memory_.pace = memory_.pace > 0 ? memory_.pace + kPaceSmoothing * (sample - memory_.pace) : sample;
    }
    memory_.missing = battle ? std::nullopt : missing;
    memory_.missingReadAt = now;
}

// ---- Hands

void SimulatedPlayer::Wait(double seconds) {
    game_.Frames(static_cast<int>(std::lround(std::max(seconds, 0.0) * 60)));
}

bool SimulatedPlayer::Press(engine::GameObject* object, double thenWait) {
    if (!Screen::Pressable(object)) {
        return false;
    }
    game_.Press(*object);
    Wait(thenWait);
    return true;
}

void SimulatedPlayer::FindStage() {
    for (float y = kStageBottom; y <= kStageTop; y += kStageStep) {
        for (float x = kStageLeft; x <= kStageRight; x += kStageStep) {
            if (!engine::EventSystem::HitTest({x, y})) {
                stage_.push_back({x, y});
            }
        }
    }
    if (stage_.empty()) {
        stage_.push_back({(kStageLeft + kStageRight) / 2, (kStageBottom + kStageTop) / 2});
    }
}

engine::Vector2 SimulatedPlayer::StagePoint(float minY, float maxY) {
    std::vector<engine::Vector2> fit;
    for (engine::Vector2 p : stage_) {
        if (p.y >= minY && p.y <= maxY) {
            fit.push_back(p);
        }
    }
    const std::vector<engine::Vector2>& from = fit.empty() ? stage_ : fit;
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
}

// One gesture of the profile's rhythm and the rest after it: a tap, a swipe up the stage, or a
// slow rub while the bills gun fires.
void SimulatedPlayer::Beat() {
    const int frames = std::max(2, static_cast<int>(std::lround(60 / profile_.gesturesPerSecond)));
    const std::int64_t before = game_.frameCount();
    if (MenuOpen()) {
        game_.Frames(frames); // the menu covers the stage
        return;
    }
    const bool billsGun = screen_.Text(Booster("billsGun") + "/Count").ends_with("s");
    if (billsGun) {
        const engine::Vector2 from = StagePoint(kStageBottom, kStageBottom + 300);
        game_.Swipe(from, from + engine::Vector2{0, kRubLength}, std::max(frames - 2, 1));
    } else if (profile_.swipeEvery > 0 && beat_ % profile_.swipeEvery == 0) {
        const engine::Vector2 from = StagePoint(kStageBottom, kStageTop - kSwipeLength);
        game_.Swipe(from, from + engine::Vector2{0, kSwipeLength}, kSwipeFrames);
    } else {
        game_.Tap(StagePoint(kStageBottom, kStageTop));
    }
    ++beat_;
    game_.Frames(frames - static_cast<int>(game_.frameCount() - before));
}

// ---- Menus

// The money, rubies and influence as the header shows them, and a row's price and level badge:
// what tells the player that a press bought something.
std::string SimulatedPlayer::Wallets() {
    std::string look = screen_.Text(kMoney);
    for (const std::string* path : {&kRubies, &kInfluence}) {
        look += '|';
        look += screen_.Text(*path);
    }
    return look;
}

std::string SimulatedPlayer::RowLook(const ShownRow& row) {
    const engine::GameObject* badge = row.row->Find("LevelItem");
    std::string look = Screen::Text(row.button->Find("Price"));
    look += '|';
    look += Screen::Text(badge && badge->childCount() > 0 ? &badge->child(0) : nullptr);
    return look;
}

bool SimulatedPlayer::OpenTab(const std::string& tab) {
    return Press(Tab(tab), kMenuSlide);
}

void SimulatedPlayer::CloseMenu() {
    if (MenuOpen()) {
        Press(kClose, kMenuSlide);
    }
}

int SimulatedPlayer::BuyRows(bool withRubies) {
    return BuyFrom(kUpgradeList, [&](std::vector<RowOffer>& offers) {
        memory_.cheapestUpgrade = NextPrice(offers, false);
        memory_.cheapestRubyUpgrade = NextPrice(offers, true);
        // Rubies go to the boosters it has used: the others' upgrades would wait unused. While it
        // saves for a new shop item, only an upgrade costing a small share of it is worth its rubies.
        for (RowOffer& offer : offers) {
            const bool saving = memory_.shopItemSavedFor && offer.price &&
                                *offer.price > *memory_.shopItemSavedFor * kSavingShare;
            const bool worthRubies = withRubies && memory_.boostersUsed.contains(offer.name) && !saving;
            offer.affordable = offer.affordable && (!offer.rubies || worthRubies);
        }
    });
}

// Buys row after row of the list (ChooseRow on the shown rows, once `weigh` has seen them), up to
// kMostBuysAVisit; the number bought.
int SimulatedPlayer::BuyFrom(const std::string& list,
                             const std::function<void(std::vector<RowOffer>&)>& weigh) {
    int bought = 0;
    std::set<std::string> inVain;
    while (bought < kMostBuysAVisit) {
        std::vector<RowOffer> offers;
        std::vector<const ShownRow*> rows;
        for (const ShownRow& row : screen_.Rows(list, "Buy")) {
            if (Screen::Shown(row.row)) {
                offers.push_back(OfferOf(row));
                offers.back().rubies = IsRubyRow(row);
                // Rows without a level badge: it remembers what it bought there itself.
                const bool badged = row.row->Find("LevelItem") != nullptr;
                offers.back().owned = offers.back().owned || (!badged && memory_.bought.contains(row.name));
                rows.push_back(&row);
            }
        }
        weigh(offers);
        for (RowOffer& offer : offers) {
            offer.affordable = offer.affordable && !inVain.contains(offer.name);
        }
        const std::optional<std::size_t> choice = ChooseRow(offers);
        if (!choice) {
            break;
        }
        const std::string walletsBefore = Wallets();
        const std::string rowBefore = RowLook(*rows[*choice]);
        const engine::WeakRef<engine::GameObject> pressedRow(rows[*choice]->row);
        const engine::WeakRef<engine::GameObject> pressedButton(rows[*choice]->button);
        if (!Press(rows[*choice]->button, kBetweenBuys)) {
            break;
        }
        // A press that changed neither a wallet nor the row bought nothing: that row is left for
        // this visit.
        const bool rowThere = pressedRow.Alive() && pressedButton.Alive();
        if (rowThere && Wallets() == walletsBefore && RowLook(*rows[*choice]) == rowBefore) {
            inVain.insert(offers[*choice].name);
            continue;
        }
        memory_.bought.insert(offers[*choice].name);
        ++bought;
    }
    return bought;
}

// ---- Skills

void SimulatedPlayer::ClaimPopUps() {
    for (const std::string& claim : kPopUpClaims) {
        Press(claim, kAfterClaim);
    }
}

bool SimulatedPlayer::BadgeShown(const std::string& tab) {
    return screen_.Shown(Tab(tab) + "/Badge");
}

void SimulatedPlayer::FollowBadges() {
    if (BadgeShown("Achievements")) {
        ClaimAchievements(0);
    }
    if (BadgeShown("Shop") && OpenList("Shop", "SHOP")) {
        VisitShop();
    }
    if (BadgeShown("Home") && OpenList("Home", "HOME")) {
        VisitEstate();
    }
    if (BadgeShown("Upgrade")) {
        BuyUpgrades(true);
    }
    CloseMenu();
}

void SimulatedPlayer::ClaimAchievements(double minutes) {
    const bool badge = BadgeShown("Achievements");
    if (!badge && Now() - memory_.achievementsLookedAt < minutes * 60) {
        return;
    }
    if (!OpenList("Achievements", "ACHIEVEMENTS")) {
        return;
    }
    memory_.achievementsLookedAt = Now();
    for (int claimed = 0; claimed < kMostBuysAVisit; ++claimed) {
        const auto& rows = screen_.Rows(kAchievementList, "Claim");
        auto ready = std::find_if(rows.begin(), rows.end(), [](const ShownRow& row) {
            return Screen::Shown(row.row) && Screen::Pressable(row.button);
        });
        if (ready == rows.end() || !Press(ready->button, kAfterClaim)) {
            break;
        }
    }
    CloseMenu();
}

bool SimulatedPlayer::HintShown(int index) {
    return screen_.Shown(Pointer(index)) || screen_.Shown(FollowUp(index));
}

bool SimulatedPlayer::FollowTutorial() {
    bool hinted = false;
    for (int i = 0; i < kHints; ++i) {
        hinted = hinted || HintShown(i);
    }
    if (!hinted) {
        return false;
    }
    if (HintShown(6)) {
        OpenTab("Home");
    }
    if (HintShown(7)) {
        Press(kConverter, kMenuSlide);
    }
    if (HintShown(8)) {
        Press(kConfirm, kMenuSlide);
    }
    if (MenuOpen() && HintShown(5)) {
        BuyRows(false);
        CloseMenu();
    }
    // A player who does not play the stage still does what the first hints ask: tap, swipe.
    if (profile_.gesturesPerSecond <= 0) {
        for (int i = 0; i < 4; ++i) {
            if (HintShown(i)) {
                const engine::Vector2 from = StagePoint(kStageBottom, kStageTop - kSwipeLength);
                game_.Swipe(from, from + engine::Vector2{0, kSwipeLength}, kSwipeFrames);
                game_.Tap(StagePoint(kStageBottom, kStageTop));
                return true;
            }
        }
    }
    return true;
}

void SimulatedPlayer::StartBoosters() {
    for (const std::string& booster : kBoosters) {
        if (Press(Booster(booster), 0.2)) {
            memory_.boostersUsed.insert(LowerCase(booster));
        }
    }
}

void SimulatedPlayer::FightBossAgain(double margin, double latestMinutes) {
    if (!screen_.Shown(kBossButton)) {
        if (!MenuOpen()) {
            memory_.lostAt.reset();
        }
        return;
    }
    if (!memory_.lostAt) { // lost while it looked away: it only knows it lost
        memory_.lostAt = Now();
        memory_.lostInARow = std::max(memory_.lostInARow, 1);
        memory_.lostShare = 1;
        memory_.lostPace = 0;
        memory_.paceToWin.reset();
    }
    // The pace swings with the streak: it takes it again on the steps after the battle, and asks
    // for the higher of the two readings over the share of the goal it filled.
    const double waited = Now() - *memory_.lostAt;
    if (!memory_.paceToWin && waited >= kPaceSettles) {
        memory_.paceToWin = std::max(memory_.pace, memory_.lostPace) / memory_.lostShare;
    }
    const bool strongEnough = memory_.paceToWin && memory_.pace >= *memory_.paceToWin * (1 + margin);
    if (strongEnough || waited >= latestMinutes * 60) {
        if (Press(kBossButton, 0.2)) {
            memory_.lostAt.reset();
        }
    }
}

bool SimulatedPlayer::BoosterStocked() {
    for (const std::string& booster : kBoosters) {
        if (screen_.Pressable(Booster(booster))) {
            return true;
        }
    }
    return false;
}

void SimulatedPlayer::FightBossWithBooster() {
    if (screen_.Shown(kBossButton) && BoosterStocked() && Press(kBossButton, 0.2)) {
        memory_.lostAt.reset();
    }
}

void SimulatedPlayer::RestartWhenBossWalls(int lostInARow) {
    if (Level() >= 10 && screen_.Shown(kBossButton) && memory_.lostInARow >= lostInARow) {
        Restart();
    }
}

void SimulatedPlayer::BuyUpgrades(bool withRubies) {
    if (!MenuOpen()) {
        if (!screen_.Pressable(Tab("Upgrade"))) {
            return;
        }
        const std::optional<double> money = screen_.Amount(kMoney);
        const std::optional<double> rubies = screen_.Amount(kRubies);
        const bool badge = screen_.Shown(Tab("Upgrade") + "/Badge");
        const bool pays = money && memory_.cheapestUpgrade && *money >= *memory_.cheapestUpgrade;
        const bool paysRubies =
            withRubies && rubies && memory_.cheapestRubyUpgrade && *rubies >= *memory_.cheapestRubyUpgrade;
        const bool aWhile = Now() - memory_.upgradesLookedAt >= kUpgradesRevisit;
        if (!(badge || pays || paysRubies || aWhile || !memory_.cheapestUpgrade) || !OpenTab("Upgrade")) {
            return;
        }
    } else if (screen_.Text(kMenuTitle) != "CLOTHES UPGRADE") {
        return;
    }
    memory_.upgradesLookedAt = Now();
    BuyRows(withRubies);
    CloseMenu();
}

void SimulatedPlayer::SpendRubiesInShop(bool savesForNewItems, double revisitMinutes) {
    savesForNew_ = savesForNewItems;
    const std::optional<double> rubies = screen_.Amount(kRubies);
    if (!rubies || *rubies <= 0 || !WorthAVisit(*rubies, memory_.cheapestShopItem, memory_.shopLookedAt) ||
        Now() - memory_.shopLookedAt < revisitMinutes * 60) {
        return;
    }
    if (OpenList("Shop", "SHOP")) {
        VisitShop();
    }
}

// In the open shop: buys what the rubies pay and closes it.
void SimulatedPlayer::VisitShop() {
    memory_.shopLookedAt = Now();
    BuyFrom(kShopList, [&](std::vector<RowOffer>& offers) {
        // The shop's buttons stay pressable; what its rubies pay, the player reads off the prices.
        const double wallet = screen_.Amount(kRubies).value_or(0);
        for (RowOffer& offer : offers) {
            offer.affordable = offer.affordable && offer.price && *offer.price <= wallet;
            // A player who does not save for the dear items takes the cheapest it can pay, bought
            // before or not.
            offer.owned = offer.owned && savesForNew_;
        }
        memory_.cheapestShopItem = NextPrice(offers, false);
        memory_.shopItemSavedFor = savesForNew_ ? SavingTarget(offers, true) : std::nullopt;
    });
    CloseMenu();
}

void SimulatedPlayer::BuyProperties() {
    const std::optional<double> influence = screen_.Amount(kInfluence);
    if (!influence || *influence <= 0 ||
        !WorthAVisit(*influence, memory_.cheapestProperty, memory_.estateLookedAt)) {
        return;
    }
    if (OpenList("Home", "HOME")) {
        VisitEstate();
    }
}

// In the open home view: buys the properties the influence pays and closes it.
void SimulatedPlayer::VisitEstate() {
    memory_.estateLookedAt = Now();
    BuyEach(kEstateList, memory_.cheapestProperty);
    CloseMenu();
}

// Worth opening a menu for: the wallet pays the cheapest row it saw there (or it never looked),
// and it did not look a moment ago.
bool SimulatedPlayer::WorthAVisit(double wallet, const std::optional<double>& cheapest,
                                  double lookedAt) const {
    const bool pays = !cheapest || wallet >= *cheapest;
    return pays && Now() - lookedAt >= kMenuRevisit;
}

// Opens the tab of that menu button, when the game has it, and checks the menu is the one asked
// for; a menu of another tab open before is closed first.
bool SimulatedPlayer::OpenList(const std::string& tab, const std::string& title) {
    if (MenuOpen() && screen_.Text(kMenuTitle) == title) {
        return true;
    }
    if (!screen_.Pressable(Tab(tab))) {
        return false;
    }
    CloseMenu();
    return OpenTab(tab) && screen_.Text(kMenuTitle) == title;
}

// Buys from a list paid in one currency, remembering the price it will come back for.
int SimulatedPlayer::BuyEach(const std::string& list, std::optional<double>& cheapest) {
    return BuyFrom(list, [&](std::vector<RowOffer>& offers) { cheapest = NextPrice(offers, false); });
}

void SimulatedPlayer::RestartWhenRunSlows(double slowerBy, double atLeastMinutes) {
    if (Level() < 10 || !memory_.previousLevelTook) {
        return;
    }
    const double took = Now() - memory_.levelSince;
    if (took < atLeastMinutes * 60 || took < slowerBy * *memory_.previousLevelTook) {
        return;
    }
    Restart();
}

void SimulatedPlayer::Restart() {
    if (!OpenTab("Home")) {
        return;
    }
    if (Press(kConverter, kMenuSlide)) {
        Press(kConfirm, kMenuSlide);
    }
    CloseMenu();
}

} // namespace sim
