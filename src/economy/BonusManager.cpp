#include "economy/BonusManager.h"

#include "core/CameraManager.h"
#include "core/Clicker.h"
#include "core/EffectLooping.h"
#include "core/GameLog.h"
#include "core/LevelManager.h"
#include "core/NumberFormat.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"

using engine::Prefs;

bool BonusManager::moneyRain = false;
bool BonusManager::billsGun = false;
bool BonusManager::multiplicator = false;

namespace {

// The money-rain effect loops on itself and on its first two children.
constexpr std::size_t kRainChildren = 2;
// A booster upgrade of the ruby shop makes its booster last this much longer.
constexpr float kShopUpgradeFactor = 1.5f;

std::string StockKey(const std::string& bonusName) {
    return keys::BonusCount(bonusName);
}

// What a button shows of a stock: "x" and the count.
std::string StockText(int count) {
    return std::string("x").append(FormatFixed(count, 0));
}

// The button index of a booster, or -1 for a name that has no button.
int ButtonIndexOf(const std::string& bonusName) {
    if (bonusName == "moneyRain") {
        return 0;
    }
    if (bonusName == "billsGun") {
        return 1;
    }
    return bonusName == "multiplicator" ? 2 : -1;
}

// A booster's time: its base, scaled by the piggy bank's factor when there is one, and longer
// again with the ruby shop's upgrade.
float BoosterTime(float base, float timeFactor, keys::Key shopUpgrade) {
    float time = timeFactor > 0 ? timeFactor * base : base;
    if (Prefs::HasKey(shopUpgrade)) {
        time = time * kShopUpgradeFactor;
    }
    return time;
}

void AddOneTo(keys::Key achievement) {
    Prefs::SetFloat(achievement, Prefs::GetFloat(achievement) + 1);
}

void NightLook() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->ChangeToNigh();
    }
}

// Plays a system that has stopped emitting; one already emitting keeps its run (playing it again
// every frame would restart its emission clock and never let it emit).
void KeepPlaying(engine::ParticleSystem& particles) {
    if (!particles.isEmitting()) {
        particles.Play(false);
    }
}

} // namespace

void BonusManager::Start() {
    CheckBonus();
}

void BonusManager::OnDestroy() {
    // Nothing keeps a running booster: they end with the scene that ran them.
    moneyRain = false;
    billsGun = false;
    multiplicator = false;
}

void BonusManager::CheckBonus() {
    if (!Bonus) {
        return;
    }
    for (std::size_t i = 0; i < Bonus->childCount(); ++i) {
        currBonus = static_cast<int>(i);
        engine::GameObject& button = Bonus->child(i);
        const int c = Prefs::GetInt(StockKey(button.name()));
        if (engine::GameObject* count = button.childAt(1)) {
            count->SetActive(true);
        }
        if (engine::Text* text = CountTextAt(i)) {
            text->text = StockText(c);
        }
        if (c > 0) {
            SetActive(button.name());
        } else {
            Desactive(button.name());
        }
    }
}

void BonusManager::SetActive(const std::string& t) {
    ShowStock(t, true);
}

void BonusManager::Desactive(const std::string& t) {
    ShowStock(t, false);
}

void BonusManager::ShowStock(const std::string& t, bool interactable) {
    const auto index = static_cast<std::size_t>(currBonus);
    if (!Bonus || currBonus < 0 || index >= Bonus->childCount()) {
        return;
    }
    engine::GameObject& button = Bonus->child(index);
    if (engine::Button* b = ButtonAt(index)) {
        b->interactable = interactable;
    }
    if (engine::GameObject* cover = button.childAt(2)) {
        cover->SetActive(!interactable);
    }
    if (engine::Text* text = CountTextAt(index)) {
        text->text = StockText(Prefs::GetInt(StockKey(t)));
    }
}

void BonusManager::StartBonus(const std::string& bonusName) {
    bonusDenomination = bonusName;
    const int c = Prefs::GetInt(StockKey(bonusName));
    if (const int index = ButtonIndexOf(bonusName); index >= 0) {
        currBonus = index;
    }
    if (c <= 0) {
        Desactive(bonusName);
        return;
    }
    const float g = Prefs::GetFloat(keys::InfluenceMultiplierIbonus);
    Prefs::SetInt(StockKey(bonusName), c - 1);
    GameSounds::Play(GameSound::Booster);
    if (bonusName == "moneyRain") {
        StartMoneyRain(g);
    } else if (bonusName == "billsGun") {
        StartBillsGun(g);
    } else if (bonusName == "multiplicator") {
        StartMultiplicator(g);
    }
    Desactive(bonusName);
}

void BonusManager::StartMoneyRain(float timeFactor) {
    cadenceRain = Prefs::GetFloat(keys::ItemValueMoneyRain);
    if (!moneyRain) {
        moneyRain = true;
        // A throw still waiting from a rain that just stopped would run a second loop beside this one.
        CancelInvoke("MoneyRainLoop");
        MoneyRainLoop();
    }
    engine::Log::Info(gamelog::Economy, ShortestFloat(cadenceRain));
    durationMoneyRain = BoosterTime(10, timeFactor, keys::ShopUpgradeX2MoneyRain);
    if (MoneyRain) {
        MoneyRain->SetActive(true);
        SetEffectLooping(MoneyRain, true, kRainChildren);
    }
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->ShakeCam(durationMoneyRain);
    }
    NightLook();
    AddOneTo(keys::AchievementStateMoneyRainBonus);
}

void BonusManager::StartBillsGun(float timeFactor) {
    billsGun = true;
    durationBillsGun = BoosterTime(25, timeFactor, keys::ShopUpgradeX2MoneyThrow);
    if (BillsGun) {
        BillsGun->SetActive(true);
    }
    NightLook();
    AddOneTo(keys::AchievementStateBillsGunBonus);
}

void BonusManager::StartMultiplicator(float timeFactor) {
    multiplicator = true;
    durationMultiplicator = BoosterTime(Prefs::GetFloat(keys::ItemValueMultiplicator), timeFactor,
                                        keys::ShopUpgradeX2Multiplicator);
    NightLook();
}

void BonusManager::Update() {
    if (moneyRain) {
        CountDown(durationMoneyRain, 0, "moneyRain");
    }
    if (multiplicator) {
        CountDown(durationMultiplicator, 2, "multiplicator");
    }
    if (billsGun) {
        CountDown(durationBillsGun, 1, "billsGun");
        if (engine::Input::PointerHeld()) {
            FireBillsGun();
        }
    }
}

void BonusManager::CountDown(float& timeLeft, std::size_t button, const char* bonusName) {
    timeLeft -= engine::Time::deltaTime();
    if (engine::Text* text = CountTextAt(button)) {
        text->text = FormatFixed(timeLeft, 0) + "s";
    }
    // The stop clears the flag at once, so it starts once per run.
    if (timeLeft <= 0) {
        StartCoroutine(StopBonus(bonusName));
    }
}

void BonusManager::FireBillsGun() {
    if (!BillsGun) {
        return;
    }
    for (std::size_t i = 0; i < BillsGun->childCount(); ++i) {
        engine::GameObject& gun = BillsGun->child(i);
        engine::Log::Info(gamelog::Economy, gun.name());
        if (auto* particles = gun.GetComponent<engine::ParticleSystem>()) {
            KeepPlaying(*particles);
        }
    }
}

engine::Sequence BonusManager::StopBonus(std::string bonusName) {
    if (bonusName == "moneyRain") {
        moneyRain = false;
        SetEffectLooping(MoneyRain, false, kRainChildren);
        co_await engine::WaitSeconds{3};
        // A rain started meanwhile keeps the effect and the night.
        if (!moneyRain) {
            DayLookUnlessBoss();
            if (MoneyRain) {
                if (auto* particles = MoneyRain->GetComponent<engine::ParticleSystem>()) {
                    particles->Clear();
                }
                MoneyRain->SetActive(false);
            }
        }
    } else if (bonusName == "billsGun") {
        billsGun = false;
        co_await engine::WaitSeconds{2};
        DayLookUnlessBoss();
        // Its bills have landed by now; a gun started meanwhile keeps the effect.
        if (!billsGun && BillsGun) {
            BillsGun->SetActive(false);
        }
    } else if (bonusName == "multiplicator") {
        multiplicator = false;
        Clicker* clicker = Clicker::Instance();
        if (clicker && clicker->billMat && !clicker->billTexture.empty()) {
            clicker->billMat->SetMainTexture(clicker->billTexture[0]);
        }
        DayLookUnlessBoss();
    }
    CheckBonus();
}

void BonusManager::MoneyRainLoop() {
    engine::Log::Info(gamelog::Economy, ShortestFloat(cadenceRain));
    if (!moneyRain) {
        return;
    }
    // Anywhere but the bottom tenth, where the menu buttons are.
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const int x = engine::Random::Range(0, width);
    const int y = engine::Random::Range(height / 10, height);
    if (Clicker* clicker = Clicker::Instance()) {
        clicker->SpawnMoney({static_cast<float>(x), static_cast<float>(y), 0}, true, true);
    }
    Invoke("MoneyRainLoop", 1 / cadenceRain, [this] { MoneyRainLoop(); });
}

engine::Button* BonusManager::ButtonAt(std::size_t index) const {
    engine::GameObject* button = Bonus ? Bonus->childAt(index) : nullptr;
    return button ? button->GetComponent<engine::Button>() : nullptr;
}

engine::Text* BonusManager::CountTextAt(std::size_t index) const {
    engine::GameObject* count = Bonus ? Bonus->descendantAt({index, 1}) : nullptr;
    return count ? count->GetComponent<engine::Text>() : nullptr;
}

void BonusManager::DayLookUnlessBoss() {
    // A boss battle keeps its night until it ends.
    LevelManager* level = LevelManager::Instance();
    if (level && !level->isBoss) {
        level->ChangeToDay();
    }
}
