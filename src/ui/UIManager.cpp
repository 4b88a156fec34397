#include "ui/UIManager.h"

#include "strings/Strings.h"

#include "core/Clicker.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/ValueText.h"
#include "economy/AchievementManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "save/SavedKeys.h"
#include "ui/TutoManager.h"
#include "utility/ExtMono.h"
#include "utility/ExtTransform.h"
#include "utility/Pellam.h"

#include <string>

using engine::Prefs;
using engine::Vector3;
using PellamUtilities::Pellam;

namespace {

// The camera's poses: a little closer and looking down on the stage behind the menu.
constexpr Vector3 kMenuCameraPosition{0, 2.03f, -7.64f};
constexpr Vector3 kMenuCameraEuler{11.062f, 0, 0};
constexpr Vector3 kPlayCameraPosition{0, 2.22f, -9.9f};
constexpr Vector3 kPlayCameraEuler{4.896f, 0, 0};
constexpr float kHomeSlide = 400;
// Where the upgrade list starts before it springs up into place when the tab opens.
constexpr float kListStartY = -2000;

// The tutorial stages that play inside the home view; a tap on the stage must not close the menu
// during them.
bool IsConverterLesson(int tutoUI) {
    return tutoUI == 7 || tutoUI == 8 || tutoUI == 9;
}

} // namespace

void UIManager::Start() {
    if (PrestigeConverter) {
        if (auto* image = PrestigeConverter->GetComponent<engine::Image>()) {
            NormalPrestigeColor = image->color;
        }
    }
    RefreshMoney();
    RefreshRuby();
    RefreshLevel();
    if (Prefs::GetInt(keys::DailyAlert) == 1) {
        OpenPremiumDailyReward();
    }
}

void UIManager::Update() {
    using engine::Input;
    if (!Input::PointerBegan() || !menuOpen) {
        return;
    }
    const float y = Input::PointerPosition().y;
    const int h = engine::Screen::height();
    if (y > static_cast<float>(h / 2) && y < static_cast<float>(h - h / 8) &&
        Prefs::GetInt(keys::TutoUpgrade) >= 1 && !IsConverterLesson(Prefs::GetInt(keys::TutoUI)) &&
        !PanelOverMenu()) {
        CloseMenu();
    }
}

// Gives the list's height for the saved level, so that it grows in steps: level 2 gives 700, level
// 5 gives 1500. The default takes level 8 and up, but also a level of 0 or below.
float UIManager::UpgradeContentHeight(int level) {
    switch (level) {
    case 1:
    case 2:
        return 700;
    case 3:
        return 900;
    case 4:
        return 1300;
    case 5:
        return 1500;
    case 6:
        return 1900;
    case 7:
        return 2300;
    default:
        return 2550;
    }
}

engine::GameObject* UIManager::ShowTab(std::size_t index, const char* title) {
    engine::GameObject* content = Scroll[index];
    if (!content) {
        return nullptr;
    }
    content->SetActive(true);
    engine::GameObject* panel = content->parent();
    if (engine::GameObject* label = panel ? panel->childAt(1) : nullptr) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->text = strings::Text(title);
        }
    }
    return content;
}

void UIManager::OpenMenu(engine::GameObject& button) {
    menuOpen = true;
    for (engine::GameObject* content : Scroll) {
        if (content) {
            content->SetActive(false);
        }
    }
    const std::string& name = button.name();
    if (name == "Upgrade") {
        maxPos = kUpgradeHeight;
        engine::GameObject* content = ShowTab(0, "menu.tab.upgrade");
        if (engine::GameObject* rows = content ? content->childAt(0) : nullptr) {
            engine::Transform& list = rows->transform();
            list.SetSizeDelta({list.offsetMax().x, UpgradeContentHeight(Prefs::GetInt(keys::Level))});
            ExtTransform::setPosY(list, kListStartY);
        }
        BackHome();
        if (GameManager* game = GameManager::Instance()) {
            game->RefreshPanelMenu();
        }
    } else if (name == "Shop") {
        maxPos = kShopHeight;
        ShowTab(1, "menu.tab.shop");
        BackHome();
    } else if (name == "Achievements") {
        maxPos = kAchievementsHeight;
        ShowTab(2, "menu.tab.achievements");
        RefreshAchievementMenu();
        BackHome();
    } else if (name == "Home") {
        maxPos = kHomeHeight;
        ShowTab(3, "menu.tab.home");
        if (!isHome) {
            EnterHome();
        }
    }
    if (engine::GameObject* badge = button.childAt(1)) {
        badge->SetActive(false); // the tutorial's badge
    }
    engine::Haptics::Pulse(engine::HapticKind::Failure);
    LevelManager* level = LevelManager::Instance();
    if (level) {
        level->isCup = false;
    }
    SetPlayerIdle(true);
    if (CurrentButton) {
        ResetColors();
    }
    Menu->SetActive(true);
    if (Step) {
        Step->SetActive(false);
    }
    SlideMenu(0.2f, -40, 0.1f);
    if (!isHome) {
        MoveCamera(kMenuCameraPosition, kMenuCameraEuler);
    }
    Paint(&button, SelectColor);
    CurrentButton = &button;
    if (Clicker* clicker = Clicker::Instance()) {
        clicker->isActive = false;
        clicker->Reset();
    }
    if (level && level->isLoseBoos) {
        level->BossButton->SetActive(false);
    }
}

void UIManager::EnterHome() {
    MoveCamera(kPlayCameraPosition, kPlayCameraEuler);
    ShowConverter();
    if (Prefs::GetInt(keys::TutoUI) == 7) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
    }
    if (Home) {
        Home->SetActive(true);
    }
    if (World) {
        World->SetActive(false);
    }
    isHome = true;
    SlideHomeLabels(1);
    if (Level) {
        Level->SetActive(false);
    }
    RefreshInfluence();
}

void UIManager::ShowConverter() {
    if (!PrestigeConverter) {
        return;
    }
    PrestigeConverter->SetActive(true);
    const bool available = Prefs::GetInt(keys::Level) >= kConverterLevel;
    if (auto* image = PrestigeConverter->GetComponent<engine::Image>()) {
        image->color = available ? PrestigeColor : NormalPrestigeColor;
    }
    if (auto* button = PrestigeConverter->GetComponent<engine::Button>()) {
        button->interactable = available;
    }
    if (auto* shadow = PrestigeConverter->GetComponent<engine::Shadow>()) {
        shadow->SetEnabled(!available);
    }
    if (engine::GameObject* labelObject = PrestigeConverter->childAt(0)) {
        if (auto* label = labelObject->GetComponent<engine::Text>()) {
            label->text = strings::Text(available ? "home.influence" : "home.reachLevel10");
        }
    }
}

// The ruby label's holder slides one way and the influence label the other, by 400 units along
// this controller's right axis from its position (the world origin: exactly 400 out and back).
void UIManager::SlideHomeLabels(float direction) {
    // The position is added on the way out and on the way back, so it does not cancel: away from
    // the origin, each round trip would shift both labels by twice this position.
    const Vector3 centre = transform().position();
    const Vector3 side = transform().right() * (kHomeSlide * direction);
    if (Ruby && Ruby->parent()) {
        Pellam::LocalPositionAdd(Ruby->parent()->transform(), centre + side, 0.4f);
    }
    if (Influence) {
        Pellam::LocalPositionAdd(Influence->transform(), centre - side, 0.4f);
    }
}

// Does nothing outside the home view, so tabs and CloseMenu can call it unconditionally. The
// camera is left to the caller, as the menu and the stage need different poses.
void UIManager::BackHome() {
    if (!isHome) {
        return;
    }
    if (PrestigeConverter) {
        PrestigeConverter->SetActive(false);
    }
    if (Home) {
        Home->SetActive(false);
    }
    if (World) {
        World->SetActive(true);
    }
    SlideHomeLabels(-1);
    if (Level) {
        Level->SetActive(true);
    }
    isHome = false;
}

void UIManager::CloseMenu() {
    if (Prefs::GetInt(keys::TutoUI) == 5) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
    }
    BackHome();
    menuOpen = false;
    engine::Haptics::Pulse(engine::HapticKind::Failure);
    if (CurrentButton) {
        Paint(CurrentButton, UnSelectColor);
        CurrentButton = nullptr;
    }
    // Up a little first, then down out of sight.
    Pellam::PositionUI(Menu->transform(), {0, static_cast<float>(maxPos)}, 0.1f);
    ExtMono::Invoke(
        *this,
        [this] {
            Pellam::PositionUI(Menu->transform(), {0, kClosedHeight}, 0.2f);
        },
        0.1f);
    MoveCamera(kPlayCameraPosition, kPlayCameraEuler);
    ExtMono::Invoke(
        *this,
        [] {
            if (Clicker* clicker = Clicker::Instance()) {
                clicker->isActive = true;
            }
        },
        0.3f);
    ExtMono::Invoke(
        *this,
        [this] {
            if (Step) {
                Step->SetActive(true);
            }
        },
        0.3f);
    SetPlayerIdle(false);
    if (LevelManager* level = LevelManager::Instance()) {
        level->CheckMoneyFromCup();
        if (level->isLoseBoos) {
            level->BossButton->SetActive(true);
        }
    }
    ResetColors();
}

// Out to the rest height, then settled `settle` lower. The delayed step reads the rest height when
// it runs: a tab opened meanwhile is where it settles.
void UIManager::SlideMenu(float firstFor, float settle, float thenFor) {
    Pellam::PositionUI(Menu->transform(), {0, static_cast<float>(maxPos)}, firstFor);
    ExtMono::Invoke(
        *this,
        [this, settle, thenFor] {
            Pellam::PositionUI(Menu->transform(), {0, static_cast<float>(maxPos) + settle}, thenFor);
        },
        firstFor);
}

void UIManager::MoveCamera(Vector3 position, Vector3 euler) {
    if (engine::Camera* camera = engine::Camera::main()) {
        Pellam::LocalPosition(camera->transform(), position, 0.2f);
        Pellam::LocalEuler(camera->transform(), euler, 0.2f);
    }
}

void UIManager::Paint(engine::GameObject* button, engine::Color colour) {
    if (!button) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = colour;
    }
}

void UIManager::ResetColors() {
    if (engine::Scene* scene = gameObject().scene()) {
        for (engine::GameObject* button : scene->FindAllByTag("MenuButton")) {
            Paint(button, UnSelectColor);
        }
    }
}

void UIManager::SetPlayerIdle(bool idle) {
    GameManager* game = GameManager::Instance();
    engine::GameObject* player = game ? game->Player : nullptr;
    if (auto* animator = player ? player->GetComponent<engine::Animator>() : nullptr) {
        animator->SetBool("Idle", idle);
    }
}

void UIManager::RefreshMoney() {
    moneyText->text = ValueText::Adapt(Prefs::GetFloat(keys::Money));
}
void UIManager::RefreshRuby() {
    rubyText->text = std::to_string(Prefs::GetInt(keys::Ruby));
}
void UIManager::RefreshLevel() {
    levelText->text = std::to_string(Prefs::GetInt(keys::Level));
}
void UIManager::RefreshInfluence() {
    influenceText->text = std::to_string(Prefs::GetInt(keys::Influence));
}

void UIManager::RefreshMoneyValue() {
    float v = Prefs::GetFloat(keys::ItemValueNbrBills) * Prefs::GetFloat(keys::ItemValueBillsValue);
    Prefs::SetFloat(keys::MoneyValue, v);
    GameManager::moneyValue = v;
}

// Collects the throws counted since the achievements were last looked at, for the "Tap" goal,
// then redraws every achievement row (the list's child 0 is its header).
void UIManager::RefreshAchievementMenu() {
    Prefs::SetFloat(keys::AchievementStateTap,
                    Prefs::GetFloat(keys::AchievementStateTap) + Clicker::clickCounter);
    Clicker::clickCounter = 0;
    engine::GameObject* list = Scroll[2] ? Scroll[2]->childAt(0) : nullptr;
    if (!list) {
        return;
    }
    for (std::size_t i = 1; i < list->childCount(); ++i) {
        if (auto* row = list->child(i).GetComponent<AchievementManager>()) {
            row->Refresh();
        }
    }
}

void UIManager::Phrase() {
    isPhrase = true;
    if (PhraseObject) {
        if (auto* animator = PhraseObject->GetComponent<engine::Animator>()) {
            animator->SetTrigger("Start");
        }
    }
    if (!phrases.empty()) {
        const std::string phrase = strings::Text(
            phrases[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(phrases.size())))]);
        phraseText->text = phrase;
        if (engine::GameObject* echo = phraseText->gameObject().childAt(0)) {
            if (auto* second = echo->GetComponent<engine::Text>()) {
                second->text = phrase;
            }
        }
    }
    ExtMono::Invoke(
        *this, [this] { isPhrase = false; }, 5);
}

void UIManager::OpenUrl(const std::string& link) {
    engine::Application::OpenURL(link);
}
