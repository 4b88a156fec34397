// The game manager with the few peers it reaches: the six locations' scenery and skies, the stage
// progression (asleep, holding the sky it is given), the header's money label and the character's
// outfit and mask.

#include "core/GameManager.h"

#include "core/LevelManager.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/Texture.h"
#include "support/SmallScene.h"

#include <array>

namespace {

using engine::GameObject;

class GameManagerAlone : public SmallScene {
protected:
    void StartGame() {
        Start([this](engine::Scene& s) {
            header = AddHeader(s);
            game = &AddGameManager(s);
            std::copy(game->Background.begin(), game->Background.end(), skies.begin());
            DressUp(s);
        });
    }
    // The one location whose scenery shows, or -1 when there is not exactly one.
    int ShownLocation() const {
        int shown = -1;
        for (std::size_t i = 0; i < kLocations; ++i) {
            if (game->BG[i]->activeSelf()) {
                shown = shown == -1 ? static_cast<int>(i) : -2;
            }
        }
        return shown < 0 ? -1 : shown;
    }

    // The character's outfit (three materials) and mask (three symbols, two colours).
    void DressUp(engine::Scene& s) {
        game->Outfit = &s.CreateObject("Outfit");
        outfit = &game->Outfit->AddComponent<engine::MeshRenderer>();
        outfit->SetSharedMaterial(plain);
        for (int i = 0; i < 3; ++i) {
            game->outfits.push_back(std::make_shared<engine::Material>(nullptr));
            game->symbols.push_back(engine::Texture::Named("Symbol" + std::to_string(i)));
        }
        game->Mask = mask;
        mask->SetColor(kMaskStart);
        game->maskColor = {engine::Color::FromBytes(200, 0, 0), engine::Color::FromBytes(0, 0, 200)};
    }

    static constexpr engine::Color kMaskStart{0.5f, 0.5f, 0.5f, 1};
    GameManager* game = nullptr;
    engine::MeshRenderer* outfit = nullptr;
    std::shared_ptr<engine::Material> plain = std::make_shared<engine::Material>(nullptr);
    std::shared_ptr<engine::Material> mask = std::make_shared<engine::Material>(nullptr);
    std::array<std::shared_ptr<engine::Material>, kLocations> skies;
    Header header{};
};

TEST_F(GameManagerAlone, FirstRunSeedsTheSavedGame) {
    StartGame();
    EXPECT_EQ(Int("level"), 1);
    EXPECT_EQ(Int("firstInit"), 1);
    EXPECT_EQ(Float("moneyValue"), 1.0f);
    EXPECT_EQ(GameManager::moneyValue, 1.0f);
    EXPECT_EQ(game->money, 0.0f);
    EXPECT_EQ(ShownLocation(), 0);
}

// A returning player keeps what was saved: the first-run seeds are written once.
TEST_F(GameManagerAlone, ReturningPlayerKeepsTheSavedGame) {
    Store().SetInt("firstInit", 1);
    Store().SetInt("level", 8);
    Store().SetFloat("money", 123.5f);
    Store().SetFloat("moneyValue", 4.25f);
    StartGame();
    EXPECT_EQ(Int("level"), 8);
    EXPECT_EQ(game->money, 123.5f);
    EXPECT_EQ(GameManager::moneyValue, 4.25f);
    EXPECT_EQ(ShownLocation(), 3);
}

TEST_F(GameManagerAlone, EachLevelShowsItsLocation) {
    const struct {
        int level;
        int location;
    } cases[] = {{1, 0}, {2, 0},  {3, 1},  {5, 1},  {6, 2},  {7, 2},
                 {8, 3}, {10, 3}, {11, 4}, {12, 4}, {13, 5}, {40, 5}};
    Store().SetInt("firstInit", 1);
    StartGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Store().SetInt("level", c.level);
        game->ChangeLocation();
        EXPECT_EQ(ShownLocation(), c.location);
        EXPECT_EQ(Float("achievementStateLocation"), static_cast<float>(c.location));
        const auto sky = skies[static_cast<std::size_t>(c.location)];
        EXPECT_EQ(engine::RenderSettings::skybox(), sky);
        EXPECT_EQ(LevelManager::Instance()->Cubemap, sky) << "the stage fades the sky it shows";
    }
}

// The shop's doubler doubles every payment through the game manager while its key exists,
// whatever the key holds.
TEST_F(GameManagerAlone, IncreaseMoneyIsDoubledByTheShopsDoubler) {
    const struct {
        const char* name;
        bool bought;
        int marker;
        float paid;
    } cases[] = {{"not bought", false, 0, 1500}, {"bought", true, 1, 3000}, {"key at 0", true, 0, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        Store().SetFloat("money", 500);
        if (c.bought) {
            Store().SetInt("pUpgradex2money", c.marker);
        }
        StartGame();
        game->IncreaseMoney(1500);
        EXPECT_EQ(Float("money"), 500 + c.paid);
        EXPECT_EQ(game->money, 500 + c.paid);
        EXPECT_EQ(header.money->text, c.bought ? "3.50K" : "2K");
    }
}

// The outfit follows the class level of "billsvalue" (past the list: the last one), the mask's
// symbol that of "nbrbills", and its colour changes every third class level.
TEST_F(GameManagerAlone, TheCharacterIsDressedByTwoClassLevels) {
    const struct {
        int billsvalue, nbrbills;
        int outfit; // -1: the material it had
        int symbol; // -1: none set
        int colour; // -1: the colour it had
    } cases[] = {
        {0, 0, -1, -1, -1}, {1, 1, 0, 0, 0},  {2, 2, 1, 1, -1}, {3, 3, 2, 2, -1},
        {9, 4, 2, 0, 1},    {1, 6, 0, 2, -1}, {1, 7, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.billsvalue) + " " + std::to_string(c.nbrbills));
        Store().DeleteAll();
        mask->SetMainTexture(nullptr);
        mask->SetColor(kMaskStart);
        Store().SetInt("billsvalue", c.billsvalue);
        Store().SetInt("nbrbills", c.nbrbills);
        StartGame();
        EXPECT_EQ(outfit->sharedMaterial(),
                  c.outfit < 0 ? plain : game->outfits[static_cast<std::size_t>(c.outfit)]);
        EXPECT_EQ(mask->mainTexture(),
                  c.symbol < 0 ? nullptr : game->symbols[static_cast<std::size_t>(c.symbol)]);
        EXPECT_EQ(mask->color(),
                  c.colour < 0 ? kMaskStart : game->maskColor[static_cast<std::size_t>(c.colour)]);
    }
}

// After a full reset the wallet is read again, the throw's base value starts over and the
// location of the new level shows.
TEST_F(GameManagerAlone, CheckAfterResetStartsTheRunOver) {
    Store().SetInt("firstInit", 1);
    Store().SetInt("level", 13);
    Store().SetFloat("moneyValue", 9);
    StartGame();
    EXPECT_EQ(ShownLocation(), 5);
    Store().SetInt("level", 1);
    Store().SetFloat("money", 0);
    game->CheckAfterReset();
    EXPECT_EQ(game->money, 0.0f);
    EXPECT_EQ(Float("moneyValue"), 1.0f);
    EXPECT_EQ(GameManager::moneyValue, 1.0f);
    EXPECT_EQ(ShownLocation(), 0);
}

} // namespace
