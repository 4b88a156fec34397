// The key table against the real game: whatever a player does, every key that lands in the store
// is one the table knows, of the kind it says. A key the game writes outside the table would pass
// an export unchecked and be refused by nothing on import.

#include "game/GameFixture.h"

#include "core/LevelManager.h"
#include "economy/AchievementManager.h"
#include "economy/BonusManager.h"
#include "economy/InfluenceManager.h"
#include "economy/ShopManagert.h"
#include "economy/UpgradeManger.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "save/SavedKeys.h"
#include "ui/TogVib.h"
#include "ui/TogVol.h"
#include "ui/UIManager.h"

#include <functional>
#include <vector>

using engine::Prefs;

namespace {

class KeysInPlayTest : public GameFixture {
protected:
    // Every component of a kind in the scene, shown or hidden.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
            if (T* c = object.GetComponent<T>()) {
                found.push_back(c);
            }
            for (std::size_t i = 0; i < object.childCount(); ++i) {
                visit(object.child(i));
            }
        };
        for (std::size_t i = 0; i < engine.activeScene()->rootCount(); ++i) {
            visit(engine.activeScene()->root(i));
        }
        return found;
    }

    static void ExpectEveryKeyKnown() {
        for (const engine::PreferenceEntry& entry : Prefs::Store().Entries()) {
            const auto kind = keys::SavedKeyKind(entry.key);
            ASSERT_TRUE(kind.has_value()) << "the game wrote \"" << entry.key << "\", which the table lacks";
            EXPECT_EQ(*kind, entry.kind) << entry.key << " is written as " << entry.KindName();
        }
    }
};

TEST_F(KeysInPlayTest, EveryKeyAPlayerMakesIsInTheTableWithItsKind) {
    Start([] {
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("level", 12);
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("tutoUpgrade", 1);
        Prefs::SetFloat("money", 1e15f);
        Prefs::SetInt("ruby", 100000);
        Prefs::SetInt("influence", 100000);
        Prefs::SetInt("bonusCountmoneyRain", 2);
    });
    for (UpgradeManger* row : All<UpgradeManger>()) {
        row->Upgrade();
    }
    for (ShopManagert* row : All<ShopManagert>()) {
        if (auto* button = row->gameObject().GetComponentInChildren<engine::Button>(true)) {
            row->Buy(*button);
        }
    }
    for (InfluenceManager* property : All<InfluenceManager>()) {
        property->Buy();
    }
    for (AchievementManager* achievement : All<AchievementManager>()) {
        achievement->Claim();
    }
    for (BonusManager* boosters : All<BonusManager>()) {
        for (const char* booster : {"moneyRain", "billsGun", "multiplicator"}) {
            boosters->StartBonus(booster);
        }
    }
    for (TogVol* sound : All<TogVol>()) {
        sound->VolumeActive();
    }
    for (TogVib* haptics : All<TogVib>()) {
        haptics->Vibration();
    }
    Seconds(2);
    LevelManager::Instance()->PassLevel();
    Seconds(2);
    UIManager::Instance()->ResetGameCompletely();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    Seconds(1);
    ExpectEveryKeyKnown();
    EXPECT_GT(Prefs::Store().Count(), 60u) << "the play reached the keys of every manager";
}

} // namespace
