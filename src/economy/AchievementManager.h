#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// One row of the achievements menu: it follows one counter that the rest of the game keeps in
// "achievementState" + variableName, against five goals in a row. When the counter reaches the
// current goal the player claims a ruby reward, a star lights up and the next, higher goal takes
// its place; after the fifth claim the row reads "MAX". The counter is never reset by a claim:
// progress beyond a goal counts toward the next one.
//
// The row's child 0 is its claim button, whose child 0 is its label; its child "UIFx" holds the
// burst a claim sets off.
class AchievementManager : public engine::Component {
public:
    // Claims after which the row is finished (a saved level above it counts as finished too).
    static constexpr int kLastLevel = 5;

    std::string variableName;
    engine::Text* RewardText = nullptr;
    int rewardAmount = 0;
    int achievementLevel = 0;
    // One per level; a star is lit by making the image of its child 0 white.
    std::vector<engine::GameObject*> Stars;
    engine::Text* Titre = nullptr;
    engine::Text* descText = nullptr;
    float achievementState = 0;
    float achievementGoal = 0;
    engine::Image* BarrFill = nullptr;
    engine::Text* ProgressText = nullptr;
    // The goals: index 0 for the first, up to index 5 (shown once the row is finished).
    std::vector<float> mult;
    // The colour of a star's child 0 while it is not lit.
    engine::Color StarOffColor{1, 1, 1, 0.25f};

    // The rubies a claim pays, by the number of claims made before it.
    static int RewardFor(int level);

    // One of the names the game knows (its texts and what reads its keys).
    static bool Knows(std::string_view name);

    void Start() override { Refresh(); }
    void Refresh();
    void Claim();

    std::string_view TypeName() const override { return "AchievementManager"; }

private:
    void LightStars(bool waiting);
    void SetClaimable(bool claimable);
    std::string Description() const;
    float GoalAt(int level) const;
};
