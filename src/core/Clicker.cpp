#include "core/Clicker.h"

#include "core/CameraManager.h"
#include "core/EffectLooping.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/NumberFormat.h"
#include "core/PlayStatistics.h"
#include "core/ValueText.h"
#include "economy/BonusManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

using engine::Prefs;

// Raised by the touch handlers beside each of their throws, not by SpawnMoney.
float Clicker::clickCounter = 0;

namespace {

// The fire effects loop on themselves and on their first two children.
constexpr std::size_t kFireChildren = 2;

engine::Animator* PlayerAnimator() {
    GameManager* game = GameManager::Instance();
    engine::GameObject* player = game ? game->Player : nullptr;
    return player ? player->GetComponent<engine::Animator>() : nullptr;
}

engine::Text* ValueTextOf(engine::GameObject& copy) {
    engine::GameObject* value = copy.childAt(2);
    return value ? value->GetComponent<engine::Text>() : nullptr;
}

} // namespace

// Used both as the height of the bottom strip where taps throw nothing and as the shortest swipe
// TouchEnded counts: 192 on a screen 1920 high.
int Clicker::TenthOfScreen() {
    return engine::Screen::height() / 10;
}

void Clicker::Start() {
    timer = initTimer;
    billsGunrate = 1 / Prefs::GetFloat(keys::ItemValueBillsGun);
}

void Clicker::Update() {
    if (timeSwap >= 0) {
        timeSwap -= engine::Time::deltaTime();
    } else if (!isReset) {
        isReset = true;
        swipeCount = 0;
        StartCoroutine(CoolDown());
    }
    using engine::Input;
    if (Input::PointerBegan() && isActive) {
        TouchBegan(Input::PointerPosition());
    }
    // The frame that lets go belongs to TouchEnded alone, so it throws nothing.
    if (Input::PointerHeld() && !Input::PointerEnded() && isActive) {
        TouchHeld(Input::PointerPosition());
    }
    if (Input::PointerEnded() && isActive) {
        TouchEnded(Input::PointerPosition());
    }
}

void Clicker::TouchBegan(engine::Vector2 finger) {
    int tutoUI = Prefs::GetInt(keys::TutoUI);
    if (tutoUI == 1 || tutoUI == 4) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
    }
    if (Prefs::GetInt(keys::TutoUI) == 3) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->DesactiveTuto(2);
        }
    }
    firstPressPos = finger;
    if (Prefs::GetInt(keys::TutoUI) >= 3 && firstPressPos.y > static_cast<float>(TenthOfScreen())) {
        clickCounter += 1;
        SpawnMoney(engine::Vector3(finger), false, false);
        PlayStatistics::CountTapThrow();
        clickCount += 1;
        if (clickCount >= 3) {
            engine::Log::Info(gamelog::Play, std::to_string(swipeCount));
            clickCount = 0;
            SwipeBaby();
        }
    }
}

void Clicker::TouchHeld(engine::Vector2 finger) {
    timer -= engine::Time::deltaTime();
    lastFrameSecondPressPos = secondPressPos;
    secondPressPos = finger;
    currentSwipe = (secondPressPos - firstPressPos).Normalized();
    if (Prefs::GetInt(keys::TutoUI) < 2) {
        return;
    }

    bool moving = currentSwipe.y != 0;
    if (moving) {
        float d;
        if (currentSwipe.y > 0) {
            d = secondPressPos.y - lastFrameSecondPressPos.y;
            engine::Log::Info(gamelog::Play, ShortestFloat(d));
        } else {
            d = lastFrameSecondPressPos.y - secondPressPos.y;
        }
        if (d > 100) {
            clickCounter += 1;
            SpawnMoney(engine::Vector3(finger), true, false);
        } else if (d > 40) {
            if (timer < 0) {
                timer = initTimer;
                if (finger.y > static_cast<float>(TenthOfScreen())) {
                    clickCounter += 1;
                    SpawnMoney(engine::Vector3(finger), true, false);
                }
            }
        } else if (d < 0) {
            engine::Log::Info(gamelog::Play, "ChangeDirection");
            firstPressPos = finger;
            SwipeBaby();
        }
        engine::Log::Info(gamelog::Play, "down swipe");
    }

    if (currentSwipe.y > -0.5f && currentSwipe.y < 0.5f) {
        if (currentSwipe.x < 0) {
            engine::Log::Info(gamelog::Play, "left swipe");
        } else if (currentSwipe.x > 0) {
            engine::Log::Info(gamelog::Play, "right swipe");
        }
    }

    if (BonusManager::billsGun) {
        if (!std::isfinite(billsGunrate)) {
            // Read on the first frame before the bills-gun item wrote its first value (a new
            // player's first session): read it again, or the gun would never fire until a restart.
            billsGunrate = 1 / Prefs::GetFloat(keys::ItemValueBillsGun);
        }
        billsGunrate -= engine::Time::deltaTime();
        if (firstPressPos.y > static_cast<float>(TenthOfScreen()) && billsGunrate <= 0) {
            billsGunrate = 1 / Prefs::GetFloat(keys::ItemValueBillsGun);
            SpawnMoney(engine::Vector3(finger), false, false);
            clickCount += 1;
            clickCounter += 1;
            if (clickCount >= 8) {
                engine::Log::Info(gamelog::Play, std::to_string(swipeCount));
                clickCount = 0;
                SwipeBaby();
            }
        }
    }
}

void Clicker::TouchEnded(engine::Vector2 finger) {
    float dy = finger.y - firstPressPos.y;
    int tutoUI = Prefs::GetInt(keys::TutoUI);
    if (tutoUI < 2 || tutoUI == 3) {
        return;
    }
    auto tenth = static_cast<float>(TenthOfScreen());
    if (dy > tenth || dy < -tenth) {
        if (TutoManager* tuto = tutoUI == 2 ? TutoManager::Instance() : nullptr) {
            tuto->DesactiveTuto(1);
        }
        SwipeBaby();
        engine::Log::Info(gamelog::Play, "SwipeBaby!");
    }
}

void Clicker::SwipeBaby() {
    PlayStatistics::CountDanceMove();
    int tuto = Prefs::GetInt(keys::Tuto);
    isReset = false;
    timeSwap = maxTimeBtwSwipe;
    swipeCount += 1;
    if (tuto >= 1 && swipeCount >= 4) {
        if (engine::Random::value() > 0.5f) {
            if (UIManager* ui = UIManager::Instance(); ui && !ui->isPhrase) {
                ui->Phrase();
            }
        }
        isHot = true;
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->ShakeCam(0.5f);
        }
        for (engine::GameObject* smoke : Smoke) {
            smoke->SetActive(true);
            SetEffectLooping(smoke, true);
        }
        for (engine::GameObject* fire : Fire) {
            fire->SetActive(true);
            SetEffectLooping(fire, true, kFireChildren);
        }
        if (LevelManager* level = LevelManager::Instance(); level && level->isBoss) {
            Firework->SetActive(true);
            SetEffectLooping(Firework, true);
        }
    }
    if (engine::Animator* animator = PlayerAnimator()) {
        if (swipeCount == 10) {
            animator->ResetTrigger("Salto");
            animator->SetBool("HeadSpinning", true);
        }
        if (swipeCount == 30) {
            animator->ResetTrigger("Salto");
            animator->SetBool("Flair", true);
        }
    }
}

void Clicker::Reset() {
    // Keeps Update from starting a second CoolDown when `timeSwap` runs out later.
    isReset = true;
    swipeCount = 0;
    StartCoroutine(CoolDown());
}

void Clicker::SetEffectsLooping(bool loop) {
    SetEffectLooping(Firework, loop);
    for (engine::GameObject* smoke : Smoke) {
        SetEffectLooping(smoke, loop);
    }
    for (engine::GameObject* fire : Fire) {
        SetEffectLooping(fire, loop, kFireChildren);
    }
}

engine::Sequence Clicker::CoolDown() {
    if (engine::Animator* animator = PlayerAnimator()) {
        animator->ResetTrigger("Salto");
        animator->SetBool("HeadSpinning", false);
        animator->SetBool("Flair", false);
    }
    // Cleared before the wait, so the extra money stops with the streak while the effects still
    // have three seconds to die down.
    isHot = false;
    SetEffectsLooping(false);
    co_await engine::WaitSeconds{3};
    Firework->SetActive(false);
    for (engine::GameObject* smoke : Smoke) {
        smoke->SetActive(false);
    }
    for (engine::GameObject* fire : Fire) {
        fire->SetActive(false);
    }
}

// Also sets `criticalMult`, so SpawnMoney has to call it before its critical draw. A streak of 7
// falls in the third tier: factor 4, critical 1.4. Past 25 the factor stays 4 and the critical
// drops to 1.5.
float Clicker::HotStreakFactor() {
    struct Tier {
        int upTo;
        float factor;
        float critical;
    };
    static constexpr Tier kTiers[] = {{4, 2, 1.2f}, {6, 3, 1.3f}, {8, 4, 1.4f}, {25, 4, 1.6f}};
    if (swipeCount < 4) {
        return 1; // a streak turns hot on its fourth move; nothing to add before it
    }
    for (const Tier& tier : kTiers) {
        if (swipeCount <= tier.upTo) {
            criticalMult = tier.critical;
            return tier.factor;
        }
    }
    criticalMult = 1.5f;
    return 4;
}

void Clicker::SpawnMoney(engine::Vector3 pos, bool hardVib, bool bonus) {
    const float base = GameManager::moneyValue;
    float v = base;
    engine::GameObject* templ = FxUI;
    if (BonusManager::multiplicator) {
        v = v * 3;
        if (BonusManager* boosters = BonusManager::Instance()) {
            templ = boosters->MultiplicatorDX;
        }
    }
    engine::GameObject& copy =
        engine::Instantiate(*templ, pos, engine::Quaternion::Identity(), &Canvas->transform());
    engine::Text* text = ValueTextOf(copy);

    if (bonus) {
        v = v * engine::Random::Range(1.0f, 4.1f);
        criticalMult = engine::Random::Range(1.0f, 1.6f);
    }
    if (isHot) {
        if (text) {
            text->color = BonusColor[0];
        }
        if (Prefs::GetInt(keys::Tuto) < 2) {
            v = v * 2;
            engine::Log::Info(gamelog::Play, "Tuto");
        } else {
            engine::Log::Info(gamelog::Play, "swipe Mult");
            v = v * HotStreakFactor();
        }
    }

    float c = Prefs::GetFloat(keys::ItemValueCritical);
    float k = Prefs::GetFloat(keys::InfluenceMultiplierICritical);
    if (k <= 0) {
        k = 1;
    }
    float u = engine::Random::value();
    if (u <= k * (c * criticalMult)) {
        // A factor of multN - 1 or multN; the bounds are kept inside the integers for a save
        // holding a value the game never writes.
        const long long multN = Prefs::GetInt(keys::MultN);
        const int low = static_cast<int>(std::max<long long>(multN - 1, INT_MIN));
        const int high = static_cast<int>(std::min<long long>(multN + 1, INT_MAX));
        v = v * static_cast<float>(engine::Random::Range(low, high));
    }

    float m = Prefs::GetFloat(keys::InfluenceMultiplierIMoneyMult);
    if (m > 0) {
        v = m * v;
    } else {
        m = 1;
    }
    float b = Prefs::GetFloat(keys::InfluenceMultiplierIBillsValue);
    if (b > 0) {
        v = b * v;
    } else {
        b = 1;
    }

    struct SizeTier {
        float times;
        float scale;
        std::size_t colour;
    };
    static constexpr SizeTier kSizeTiers[] = {{11, 1.6f, 3}, {8, 1.4f, 2}, {5, 1.2f, 1}};
    for (const SizeTier& tier : kSizeTiers) {
        float threshold = m * (b * (base * tier.times));
        if (v >= threshold) {
            if (text) {
                engine::Transform& t = text->transform();
                t.SetLocalScale(t.localScale() * tier.scale);
                text->color = BonusColor[tier.colour];
            }
            engine::Log::Info(gamelog::Play, ShortestFloat(threshold));
            break;
        }
    }
    if (BonusManager::multiplicator && text) {
        text->color = MultiplicatorColor;
    }
    if (text) {
        text->text = v < 1000 ? FormatFixed(v, 2) : ValueText::Adapt(v);
    }
    engine::Destroy(copy, 2);

    if (billMat && billTexture.size() >= 2) {
        billMat->SetMainTexture(billTexture[BonusManager::multiplicator ? 1 : 0]);
    }
    if (auto* particles = MoneyThrow->GetComponent<engine::ParticleSystem>()) {
        particles->Play();
    }
    // The rain's bills patter softly under the player's own throws.
    if (bonus) {
        GameSounds::PlayRainDrop();
    } else {
        GameSounds::Play(GameSound::Throw);
    }
    PlayStatistics::CountThrow(v);
    if (LevelManager* level = LevelManager::Instance()) {
        level->AddMoney(v);
    }
    engine::Haptics::Pulse(hardVib && swipeCount >= 3 ? engine::HapticKind::Heavy
                                                      : engine::HapticKind::Medium);
}

void Clicker::SpawnMoneyFromCat(engine::Vector3 pos, float moneyfromCup) {
    engine::GameObject& copy = engine::Instantiate(*FxUICup, pos, engine::Quaternion::Identity(),
                                                   &(CupCanvas ? CupCanvas : Canvas)->transform());
    if (engine::Text* text = ValueTextOf(copy)) {
        text->text = ValueText::Adapt(moneyfromCup);
    }
    engine::Destroy(copy, 2);
    if (LevelManager* level = LevelManager::Instance()) {
        level->AddMoney(moneyfromCup);
    }
}
