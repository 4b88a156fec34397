/*
 * Runs the real game scene in fixed 1/60 s frames and checks the rules of play: first-start
 * defaults, saved settings, level scenery, outfits, the money one throw earns and the life of a
 * star. The callback given to Start seeds Prefs before the scene loads, so start-up code sees
 * those values; keys set after Start take effect through the call that follows them. Results are
 * read back from Prefs, the manager singletons and scene objects. Static flags outlive a single
 * test, so a test that sets one relies on itself or the fixture to reset it.
 */
#include "GameFixture.h"

#include "core/Clicker.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/StarZone.h"
#include "economy/BonusManager.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/Services.h"
#include "engine/ui/Text.h"

#include <set>

using engine::Prefs;

namespace {

TEST_F(GameFixture, AFreshStoreStartsAtLevelOneWithSoundAndHaptics) {
    // Both start from the opposite of the expected value, so the checks below pass only if
    // starting the scene sets them.
    engine::AudioListener::SetVolume(0.3f);
    engine::Haptics::SetEnabled(false);
    Start();
    EXPECT_EQ(Prefs::GetInt("level"), 1);
    EXPECT_EQ(Prefs::GetInt("firstInit"), 1);
    EXPECT_EQ(Prefs::GetFloat("moneyValue"), 1.0f);
    EXPECT_EQ(GameManager::Instance()->money, 0.0f);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(engine::Haptics::enabled());
    EXPECT_TRUE(Object("World/Locations/Location0").activeSelf());
    EXPECT_EQ(engine::RenderSettings::skybox(), GameManager::Instance()->Background[0]);
}

TEST_F(GameFixture, SavedSettingsMuteAndSilence) {
    Start([] {
        // The stored flags are inverted: 1 means off, for sound and for haptics alike.
        Prefs::SetInt("Vol", 1);
        Prefs::SetInt("Vib", 1);
    });
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::enabled());
}

TEST_F(GameFixture, EachLevelShowsItsLocation) {
    Start();
    // Pairs of level and expected location index, mostly at the edges where it changes: 2 to 3
    // moves from 0 to 1, 10 to 11 from 3 to 4. Level 40 shows that levels far past 13 stay on
    // location 5.
    const std::pair<int, int> cases[] = {{2, 0},  {3, 1},  {5, 1},  {6, 2},  {7, 2}, {8, 3},
                                         {10, 3}, {11, 4}, {12, 4}, {13, 5}, {40, 5}};
    for (auto [level, location] : cases) {
        Prefs::SetInt("level", level);
        GameManager::Instance()->ChangeLocation();
        EXPECT_EQ(Prefs::GetFloat("achievementStateLocation"), static_cast<float>(location)) << level;
        // All six are checked, because showing the new location must also hide the one from the
        // previous pair.
        for (int i = 0; i < 6; ++i) {
            std::string path = "World/Locations/Location" + std::to_string(i);
            EXPECT_EQ(Object(path.c_str()).activeSelf(), i == location) << "level " << level << ", " << path;
        }
        EXPECT_EQ(LevelManager::Instance()->Cubemap,
                  GameManager::Instance()->Background[static_cast<std::size_t>(location)]);
    }
}

TEST_F(GameFixture, TheOutfitAndMaskFollowTheClassLevels) {
    Start();
    GameManager& gm = *GameManager::Instance();
    auto outfit = [&] { return gm.Outfit->GetComponent<engine::MeshRenderer>()->sharedMaterial(); };
    // Read before any class level is set, as the reference for level 0 below.
    auto plain = outfit();

    Prefs::SetInt("billsvalue", 0);
    gm.ChangeOutFit();
    EXPECT_EQ(outfit(), plain) << "class level 0 leaves the outfit";
    Prefs::SetInt("billsvalue", 1);
    gm.ChangeOutFit();
    EXPECT_EQ(outfit(), gm.outfits.front());
    // Class levels count from 1, so level 1 is the first outfit and level size is the last; size +
    // 5 has to stop at the last one instead of indexing past the list.
    Prefs::SetInt("billsvalue", static_cast<int>(gm.outfits.size()) + 5);
    gm.ChangeOutFit();
    EXPECT_EQ(outfit(), gm.outfits.back()) << "beyond the list keeps the last outfit";

    // An arbitrary colour, so that a level which leaves the colour alone can be told from one that
    // writes it.
    engine::Color before{0.1f, 0.2f, 0.3f, 1};
    gm.Mask->SetColor(before);
    Prefs::SetInt("nbrbills", 5);
    gm.ChangeOutFit();
    EXPECT_EQ(gm.Mask->mainTexture(), gm.symbols[1]);
    EXPECT_EQ(gm.Mask->color(), before) << "class level 5 keeps the colour";
    Prefs::SetInt("nbrbills", 7);
    gm.ChangeOutFit();
    EXPECT_EQ(gm.Mask->mainTexture(), gm.symbols[0]);
    EXPECT_EQ(gm.Mask->color(), gm.maskColor[2]);
}

TEST_F(GameFixture, DeveloperKeysNeedDeveloperMode) {
    Start([] { Prefs::SetInt("tutoUI", 10); });
    for (engine::Key key : {engine::Key::Space, engine::Key::Right, engine::Key::Up}) {
        engine.input().KeyDown(key);
        // 2.2 s is 132 frames, which gives a key time to take effect before the next one is
        // pressed.
        Seconds(2.2f);
    }
    EXPECT_EQ(Prefs::GetInt("currStep"), 0);
    EXPECT_EQ(Prefs::GetInt("level"), 1);
    // Switched on while the scene is already running: the same Space key that did nothing above
    // now advances one step.
    LaunchOptions::Current().developerMode = true;
    engine.input().KeyDown(engine::Key::Space);
    Seconds(2.2f);
    EXPECT_EQ(Prefs::GetInt("currStep"), 1);
}

TEST_F(GameFixture, MultiplicatorTriplesAndColoursTheThrow) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
    });
    BonusManager::multiplicator = true;
    Clicker& clicker = *Clicker::Instance();
    clicker.SpawnMoney({540, 1000, 0}, false, false);
    // The flag is static and the fixture does not reset it, so it is cleared right after the
    // throw, before an ASSERT can leave the test early.
    BonusManager::multiplicator = false;
    // A fresh store has a moneyValue of 1, so one tripled throw earns 1 * 3 = 3.
    EXPECT_EQ(LevelManager::Instance()->currMoney, 3.0f);
    engine::GameObject* copy = Object("Canvas/FloatingValues").Find("MultiplicatorDX");
    ASSERT_NE(copy, nullptr);
    auto* text = copy->child(2).GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "3.00");
    EXPECT_EQ(text->color, clicker.MultiplicatorColor);
    EXPECT_EQ(clicker.billMat->mainTexture(), clicker.billTexture[1]);
}

TEST_F(GameFixture, CriticalThrowsMultiplyByMultNMinusOneOrMultN) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("multN", 2);
        Prefs::SetFloat("moneyValuecritical", 1); // every throw is critical
        // 200 throws of at most 2 add no more than 400, far below this need.
        Prefs::SetFloat("moneyNeed", 1e9f);
        Prefs::SetInt("level", 2);
        Prefs::SetInt("firstInit", 1);
    });
    LevelManager& level = *LevelManager::Instance();
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        float before = level.currMoney;
        Clicker::Instance()->SpawnMoney({540, 1000, 0}, false, false);
        // The set drops repeats: with multN at 2 each throw must add 2 - 1 = 1 or 2, and both must
        // turn up within the 200 throws. Whole numbers this small are exact in a float, so the
        // differences compare exactly.
        seen.insert(level.currMoney - before);
    }
    EXPECT_EQ(seen, (std::set<float>{1, 2}));
}

TEST_F(GameFixture, InfluenceMultipliersScaleTheThrow) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetFloat("variableValueInfluenceIMoneyMult", 2);
        Prefs::SetFloat("variableValueInfluenceIBillsValue", 3);
    });
    Clicker::Instance()->SpawnMoney({540, 1000, 0}, false, false);
    // The base value 1 is multiplied by both factors, 1 * 2 * 3 = 6.
    EXPECT_EQ(LevelManager::Instance()->currMoney, 6.0f);
}

TEST_F(GameFixture, AStarGrowsShrinksAndGoes) {
    Start();
    StarZone& zone = *Object("Canvas/StarZoneLeft").GetComponent<StarZone>();
    // A speed of 1 makes the times below plain seconds. The long cadence and the cancelled timers
    // keep other stars from appearing, so the new star is the child at index before.
    zone.speed = 1;
    zone.cadence = 100;
    zone.CancelInvoke();
    engine::GameObject& holder = zone.gameObject();
    std::size_t before = holder.childCount();
    zone.SpawnStar();
    ASSERT_EQ(holder.childCount(), before + 1);
    engine::GameObject& star = holder.child(before);
    // The star is destroyed during the test, so its end is checked through the weak reference; the
    // plain reference is last used while the star still exists.
    engine::WeakRef<engine::GameObject> ref(&star);
    Seconds(0.5f);
    float half = star.transform().localScale().x;
    EXPECT_GT(half, 0.2f);
    Seconds(0.5f);
    float grown = star.transform().localScale().x;
    EXPECT_GE(grown, 0.5f);
    EXPECT_LE(grown, 1.01f);
    Seconds(0.25f);
    EXPECT_LT(star.transform().localScale().x, grown) << "shrinking from 1 s";
    Seconds(0.3f);
    EXPECT_FALSE(star.activeSelf()) << "inactive from 1.5 s";
    // The waits add up to 93 + 84 = 177 frames, or 2.95 s, just before the end; the 6 frames after
    // that reach 3.05 s.
    Seconds(1.4f);
    EXPECT_TRUE(ref.Alive());
    Seconds(0.1f);
    EXPECT_FALSE(ref.Alive()) << "destroyed at 3 s";
}

} // namespace
