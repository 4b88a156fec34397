#include "economy/InfluenceManager.h"

#include "strings/Strings.h"

#include "core/NumberFormat.h"
#include "economy/RowDelay.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/UIManager.h"
#include "utility/Pellam.h"

#include <algorithm>
#include <string_view>

using engine::Prefs;

namespace {

// The bounce of a property's object the first time it shows.
constexpr float kGrowSeconds = 0.3f;
constexpr float kSettleSeconds = 0.2f;
// The buy button's content starts this far in with the influence icon, and this far without.
constexpr float kInsetWithIcon = 23;
constexpr float kInsetClosed = 75;

// The properties the rows know; each has its title ("property.<name>.title") and its description
// around the multiplier ("property.<name>.description", its "%value") in the string tables.
struct PropertyText {
    std::string_view name;
};

constexpr PropertyText kTexts[] = {
    {"IOutOfGame"}, {"IMoneyMult"}, {"IBillsValue"}, {"Iinfluence"},
    {"ICost"},      {"Ichest"},     {"ICritical"},   {"Ibonus"},
};

std::string TextKey(std::string_view name, std::string_view part) {
    return std::string("property.").append(name).append(".").append(part);
}

// Null for an unknown name; WriteTexts then leaves the row's texts as they are.
const PropertyText* TextFor(std::string_view name) {
    for (const PropertyText& text : kTexts) {
        if (text.name == name) {
            return &text;
        }
    }
    return nullptr;
}

// The shadow of an object that is not its outline (an outline is a kind of shadow).
engine::Shadow* PlainShadow(engine::GameObject& o) {
    for (const auto& c : o.components()) {
        auto* shadow = dynamic_cast<engine::Shadow*>(c.get());
        if (shadow && !dynamic_cast<engine::Outline*>(shadow)) {
            return shadow;
        }
    }
    return nullptr;
}

InfluenceManager* PropertyAt(const engine::GameObject* panel, std::size_t index) {
    engine::GameObject* property = panel ? panel->childAt(index) : nullptr;
    return property ? property->GetComponent<InfluenceManager>() : nullptr;
}

} // namespace

bool InfluenceManager::Knows(std::string_view name) {
    return TextFor(name) != nullptr;
}

void InfluenceManager::Start() {
    if (engine::GameObject* buy = gameObject().childAt(0)) {
        engine::GameObject& button = *buy;
        oriColor.resize(2);
        if (auto* image = button.GetComponent<engine::Image>()) {
            oriColor[0] = image->color;
        }
        if (engine::Shadow* shadow = PlainShadow(button)) {
            oriColor[1] = shadow->effectColor;
        }
    }
    Refresh(true);
}

float InfluenceManager::MultiplierAt(int level) const {
    if (VariableValueInfluence.empty()) {
        return 0;
    }
    const int last = static_cast<int>(VariableValueInfluence.size()) - 1;
    // A level outside the list takes the nearest entry: with four values, level 5 reads index 3
    // and level -1 reads index 0.
    return VariableValueInfluence[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void InfluenceManager::SeedFirstLevel() {
    if (Prefs::HasKey(keys::InfluencePrice(variableName)) || Price.empty()) {
        return;
    }
    price = Price[0];
    Prefs::SetInt(keys::InfluencePrice(variableName), price);
    variableValueInfluence = MultiplierAt(0);
    Prefs::SetFloat(keys::InfluenceMultiplier(variableName), variableValueInfluence);
}

void InfluenceManager::Refresh(bool firstStart) {
    SeedFirstLevel();
    price = Prefs::GetInt(keys::InfluencePrice(variableName));
    influenceLevel = Prefs::GetInt(keys::InfluenceLevel(variableName));
    variableValueInfluence = Prefs::GetFloat(keys::InfluenceMultiplier(variableName));
    if (influenceLevel != 0) {
        if (ForSale) {
            ForSale->SetActive(false);
        }
        if (New) {
            New->SetActive(false);
        }
        ShowObject(firstStart);
        HideReplaced();
    } else if (New) {
        New->SetActive(true);
    }
    WriteTexts();
    if (PriceText) {
        PriceText->text = std::to_string(price);
    }
    const int influence = Prefs::GetInt(keys::Influence);
    OpenButton(influence >= price);
    if (influenceLevel >= kLastLevel) {
        Paint(oriColor);
        CloseButton("row.max");
    }
    if (PreviousIsNotBought()) {
        CloseButton("home.locked");
    }
    if (BarrFill && !Price.empty()) {
        BarrFill->fillAmount = static_cast<float>(influenceLevel) / static_cast<float>(Price.size());
    }
}

void InfluenceManager::ShowObject(bool firstStart) {
    if (!InfluenceObject || !firstStart) {
        return;
    }
    engine::Transform& object = InfluenceObject->transform();
    // Kept from the first showing only, as a later reading could catch the object in mid-bounce.
    if (!objectScale_) {
        objectScale_ = object.localScale();
    }
    InfluenceObject->SetActive(true);
    // Levels 2 and 3 only switch the object on. A row loaded at level 1 bounces as well, since
    // Start also passes true.
    if (influenceLevel == 1) {
        PellamUtilities::Pellam::BounceFrom0(object, *objectScale_, kGrowSeconds, kSettleSeconds);
    }
}

// The modern mansion replaces the panel's first property (the small mansion); the luxury mansion
// replaces both the first and the third (the modern mansion).
void InfluenceManager::HideReplaced() {
    std::vector<std::size_t> replaced;
    if (variableName == "ICritical") {
        replaced = {0};
    } else if (variableName == "ICost") {
        replaced = {0, 2};
    }
    const engine::GameObject* panel = gameObject().parent();
    for (std::size_t index : replaced) {
        InfluenceManager* other = PropertyAt(panel, index);
        if (!other || !other->InfluenceObject) {
            continue;
        }
        engine::WeakRef<engine::GameObject> object(other->InfluenceObject);
        // The delay lets a replaced row that shows its object in the same frame do so first, so
        // the hiding comes last. The object is held weakly because it may be destroyed before the
        // action runs.
        AfterEvenIfHidden(kReplaceDelay, [object] {
            if (engine::GameObject* o = object.Get()) {
                o->SetActive(false);
            }
        });
    }
}

void InfluenceManager::WriteTexts() {
    const PropertyText* text = TextFor(variableName);
    if (!text) {
        return;
    }
    if (Titre) {
        Titre->text = strings::Text(TextKey(text->name, "title"));
    }
    if (descText) {
        descText->text = strings::Text(TextKey(text->name, "description"),
                                       {{"value", ShownNumber(ShortestFloat(MultiplierAt(influenceLevel)))}});
    }
    if (ProgressText) {
        const int next = influenceLevel < kLastLevel ? influenceLevel + 1 : kLastLevel;
        ProgressText->text = std::string("x").append(ShownNumber(ShortestFloat(MultiplierAt(next))));
    }
}

// Image and outline in the pair's first colour, the shadow in its second.
void InfluenceManager::Paint(const std::vector<engine::Color>& pair) {
    engine::GameObject* buy = gameObject().childAt(0);
    if (pair.size() < 2 || !buy) {
        return;
    }
    engine::GameObject& button = *buy;
    if (auto* image = button.GetComponent<engine::Image>()) {
        image->color = pair[0];
    }
    if (engine::Shadow* shadow = PlainShadow(button)) {
        shadow->effectColor = pair[1];
    }
    if (auto* outline = button.GetComponent<engine::Outline>()) {
        outline->effectColor = pair[0];
    }
}

// In the buy colours and pressable when the player can pay, in its own colours otherwise.
void InfluenceManager::OpenButton(bool affordable) {
    Paint(affordable ? BuyColor : oriColor);
    engine::GameObject* buy = gameObject().childAt(0);
    if (!buy) {
        return;
    }
    engine::GameObject& button = *buy;
    if (auto* click = button.GetComponent<engine::Button>()) {
        click->interactable = affordable;
    }
    if (auto* layout = button.GetComponent<engine::HorizontalLayoutGroup>()) {
        layout->paddingLeft = kInsetWithIcon;
    }
    if (engine::GameObject* icon = button.childAt(0)) {
        icon->SetActive(true);
    }
}

void InfluenceManager::CloseButton(const char* textKey) {
    engine::GameObject* buy = gameObject().childAt(0);
    if (!buy) {
        return;
    }
    engine::GameObject& button = *buy;
    if (auto* click = button.GetComponent<engine::Button>()) {
        click->interactable = false;
    }
    if (PriceText) {
        PriceText->text = strings::Text(textKey);
    }
    if (engine::GameObject* icon = button.childAt(0)) {
        icon->SetActive(false);
    }
    if (auto* layout = button.GetComponent<engine::HorizontalLayoutGroup>()) {
        layout->paddingLeft = kInsetClosed;
    }
}

bool InfluenceManager::PreviousIsNotBought() const {
    const engine::GameObject* panel = gameObject().parent();
    const std::size_t index = transform().GetSiblingIndex();
    if (index == 0) {
        return false;
    }
    const InfluenceManager* previous = PropertyAt(panel, index - 1);
    return previous && Prefs::GetInt(keys::InfluenceLevel(previous->variableName)) == 0;
}

void InfluenceManager::Buy() {
    const int influence = Prefs::GetInt(keys::Influence);
    // A finished property has no next level to sell.
    if (influence < price || influenceLevel >= kLastLevel) {
        Refresh(false);
        return;
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Prefs::SetInt(keys::Influence, influence - price);
    if (engine::GameObject* fx = gameObject().Find("UIFx");
        engine::GameObject* burst = fx ? fx->childAt(0) : nullptr) {
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Play();
        }
    }
    GameSounds::Play(GameSound::Buy);
    influenceLevel += 1;
    Prefs::SetInt(keys::InfluenceLevel(variableName), influenceLevel);
    variableValueInfluence = MultiplierAt(influenceLevel);
    Prefs::SetFloat(keys::InfluenceMultiplier(variableName), variableValueInfluence);
    if (influenceLevel < kLastLevel && static_cast<std::size_t>(influenceLevel) < Price.size()) {
        price = Price[static_cast<std::size_t>(influenceLevel)];
        Prefs::SetInt(keys::InfluencePrice(variableName), price);
    }
    if (engine::GameObject* panel = gameObject().parent()) {
        for (std::size_t i = 0; i < panel->childCount(); ++i) {
            if (InfluenceManager* row = PropertyAt(panel, i)) {
                row->Refresh(false);
            }
        }
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshInfluence();
    }
    Refresh(influenceLevel == 1);
}
