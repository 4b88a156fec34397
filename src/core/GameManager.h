#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Texture.h"
#include "utility/MonoSingleton.h"

#include <memory>
#include <vector>

// The centre of the game scene: seeds the saved game on the first run, loads the wallet and the
// per-throw value, applies the sound and vibration settings, dresses the character, shows the
// current location and pays every stage reward into the wallet.
class GameManager : public MonoSingleton<GameManager> {
public:
    static constexpr const char* kTypeName = "GameManager";

    // The per-throw base value, mirrored in the key "moneyValue".
    static float moneyValue;

    float money = 0;
    engine::GameObject* PanelMenu = nullptr;
    engine::GameObject* PanelInflueunce = nullptr;
    bool cheatsActive = false;
    std::vector<std::shared_ptr<engine::Material>> Background;
    std::vector<engine::GameObject*> BG;
    engine::GameObject* Player = nullptr;
    std::shared_ptr<engine::Material> Mask;
    std::vector<std::shared_ptr<engine::Texture>> symbols;
    engine::GameObject* Outfit = nullptr;
    std::vector<std::shared_ptr<engine::Material>> outfits;
    std::vector<engine::Color> maskColor;
    // A return from the background opens the offline earnings only after at least this long away.
    double backgroundAwaySeconds = 3600;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;

    void IncreaseMoney(float amount);
    void ChangeLocation();
    void ChangeOutFit();
    void RefreshPanelMenu();
    void RefreshInfluence();
    void CheckAfterReset();

    // The location shown at a level: 0 for levels up to 2, then 1 to 5 as the table of
    // locations says.
    static int LocationForLevel(int level);

protected:
    void Init() override;

private:
    void ReadDeveloperKeys();
};
