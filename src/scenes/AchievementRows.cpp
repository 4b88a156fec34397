#include "scenes/AchievementRows.h"

#include "economy/AchievementManager.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/RowWidgets.h"
#include "scenes/SceneWidgets.h"
#include "ui/UIManager.h"

#include <set>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;

// The game knows ten achievements, each with a goal for each of its five levels and the one shown
// once it is finished.
constexpr std::size_t kRowCount = 10;
constexpr std::size_t kGoals = 6;

// The goals, each above 0 and above the one before.
std::vector<float> Goals(const SceneData& item) {
    const SceneData list = item["mult"];
    if (list.size() != kGoals) {
        list.Fail("expected " + std::to_string(kGoals) + " goals, got " + std::to_string(list.size()));
    }
    std::vector<float> goals;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float goal = list[i].Float();
        // The empty test guards back() for the first goal. Equal goals are refused too: 10, 50, 50
        // fails at the third.
        if (goal <= 0 || (!goals.empty() && goal <= goals.back())) {
            list[i].Fail("each goal must be above 0 and above the one before");
        }
        goals.push_back(goal);
    }
    return goals;
}

// The claim button, the row's child 0, with its label as child 0.
void BuildClaimButton(GameObject& row, AchievementManager& achievement, const SceneData& layout,
                      const SceneData& colors) {
    const SceneData c = layout["Claim"];
    GameObject& claim = RowPart(row, "Claim", layout);
    engine::Image& back = AddImage(claim, colors["claim"].Color(), c["size"].Vec2().y / 2);
    back.raycastTarget = true;
    auto& button = claim.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    button.disabledColor = colors["disabled"].Color();
    button.interactable = false;
    AddText(Stretched(claim, "Label"), c["fontSize"].Float(), colors["title"].Color(), c["label"].Shown());
    AchievementManager* row_ = &achievement;
    button.onClick.AddListener([row_] { row_->Claim(); });
}

// Five stars in a line; each lights by its child 0.
void BuildStars(GameObject& row, AchievementManager& achievement, const SceneData& layout,
                const SceneData& colors) {
    const SceneData s = layout["Stars"];
    GameObject& holder = RowPart(row, "Stars", layout);
    const float star = s["star"].Float();
    const float step = star + s["spacing"].Float();
    // Positions count from the middle of the holder, so the first star's centre is half a star in
    // from the left edge. With width 200, star 30 and spacing 10, left is -85 and step 40, which
    // puts the stars at -85, -45, -5, 35 and 75.
    const float left = -s["size"].Vec2().x / 2 + star / 2;
    // Set before the loop, because each light starts in this colour.
    achievement.StarOffColor = colors["starOff"].Color();
    for (std::size_t i = 0; i < AchievementManager::kLastLevel; ++i) {
        GameObject& o = Widget(holder, "Star" + std::to_string(i), {star, star},
                               {left + step * static_cast<float>(i), 0});
        AddImage(o, colors["starBack"].Color(), star / 2);
        AddImage(Stretched(o, "Light"), achievement.StarOffColor, 0,
                 engine::Texture::Named("AchievementStar"));
        // Added in order from left to right, so an index in Stars is also the place in the line.
        // The list holds the star objects, not their lights.
        achievement.Stars.push_back(&o);
    }
}

void BuildRow(GameObject& content, const SceneData& item, const SceneData& layout, const SceneData& colors) {
    // One name serves as both the row object's name and the manager's variableName.
    const std::string name = item["variableName"].String();
    GameObject& row = RowBack(content, name, layout, colors["row"].Color());
    auto& achievement = row.AddComponent<AchievementManager>();
    achievement.variableName = name;
    achievement.mult = Goals(item);
    // Built before the other parts of the row, because the button has to be child 0; a part added
    // ahead of it would take that place.
    BuildClaimButton(row, achievement, layout, colors);
    RowTile(row, layout, colors["tile"].Color(), item["icon"].String());
    // From here on the manager receives addresses of widgets inside its own row; the row's objects
    // keep them, not the manager.
    achievement.Titre = &RowTitle(row, layout, colors["title"].Color());
    achievement.descText = &RowDescription(row, layout, colors["description"].Color());
    achievement.BarrFill = &RowBar(row, layout, colors["barBack"].Color(), colors["barFill"].Color());
    achievement.ProgressText = &AddText(RowPart(row, "Progress", layout),
                                        layout["Progress"]["fontSize"].Float(), colors["progress"].Color());
    achievement.RewardText = &AddText(RowPart(row, "Reward", layout), layout["Reward"]["fontSize"].Float(),
                                      colors["reward"].Color(), {}, false);
    BuildStars(row, achievement, layout, colors);
    // Placed at the claim button's position from the layout, so moving the button in the data
    // moves the burst with it.
    RowBurst(row, layout, layout["Claim"]["position"].Vec2(), colors["burst"].Color());
}

} // namespace

void BuildAchievementRows(const GameData& files, SceneRefs& r) {
    const SceneData data = files.File("achievements");
    const SceneData items = data["items"];
    if (items.size() != kRowCount) {
        items.Fail("expected the " + std::to_string(kRowCount) + " achievements, got " +
                   std::to_string(items.size()));
    }
    GameObject& content = *r.tabLists[2];
    std::set<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!names.insert(items[i]["variableName"].String()).second) {
            items[i]["variableName"].Fail("the achievement is given twice");
        }
        BuildRow(content, items[i], data["row"], data["colors"]);
    }
    FitContent(content);
}

} // namespace scenes
