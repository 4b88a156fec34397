#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// One property row of the influence panel (the game manager's PanelInflueunce). A property has
// three levels bought with influence; each stores a multiplier under "variableValueInfluence" +
// variableName that the rest of the game reads (throw value, critical chance, upgrade prices,
// booster times...). A bought property shows its object on the estate; the later mansions hide the
// objects of the panel's first and third properties, which they replace. Properties unlock in panel
// order: a row stays "LOCKED" until the one before it has been bought once.
//
// The row's child 0 is its buy button: an image with a shadow and an outline, a button and a
// horizontal layout, whose own child 0 is the influence icon. Its child "UIFx" holds the burst a
// buy sets off. Level, price and multiplier live only in the store; every refresh reads them again.
class InfluenceManager : public engine::Component {
public:
    // A property is finished at this level.
    static constexpr int kLastLevel = 3;
    // The later mansions hide the objects they replace this long after they are shown.
    static constexpr float kReplaceDelay = 0.02f;

    std::string variableName;
    float variableValueInfluence = 0;
    // The multiplier of each level, 0 (before the first is bought) to 3.
    std::vector<float> VariableValueInfluence;
    engine::Text* PriceText = nullptr;
    int influenceLevel = 0;
    engine::Text* Titre = nullptr;
    engine::Text* descText = nullptr;
    int price = 0;
    // The buy button's own colours, taken on the first frame: [0] image, [1] shadow.
    std::vector<engine::Color> oriColor;
    // The colours of a button the player can pay: [0] image and outline, [1] shadow.
    std::vector<engine::Color> BuyColor;
    engine::Image* BarrFill = nullptr;
    // The multiplier the next level gives.
    engine::Text* ProgressText = nullptr;
    // The price of each level, 0 to 2.
    std::vector<int> Price;
    engine::GameObject* New = nullptr;
    engine::GameObject* InfluenceObject = nullptr;
    engine::GameObject* ForSale = nullptr;

    // One of the names the game knows (its texts and what reads its keys).
    static bool Knows(std::string_view name);

    void Start() override;
    void Refresh(bool firstStart);
    // Writes the row's title, description and next multiplier in the language shown now.
    void WriteTexts();
    void Buy();

    std::string_view TypeName() const override { return "InfluenceManager"; }

private:
    void SeedFirstLevel();
    void ShowObject(bool firstStart);
    void HideReplaced();
    void Paint(const std::vector<engine::Color>& pair);
    void OpenButton(bool affordable);
    void CloseButton(const char* textKey);
    bool PreviousIsNotBought() const;
    float MultiplierAt(int level) const;

    // The size the object bounces in to: its own, taken before any bounce could shrink it.
    std::optional<engine::Vector3> objectScale_;
};
