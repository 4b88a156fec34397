// An achievement row on its own: claim button, texts, progress bar and five stars, following the
// counter "achievementStateChest" on an in-memory store.

#include "economy/AchievementManager.h"

#include "engine/ParticleSystem.h"
#include "support/SmallScene.h"

namespace {

using engine::GameObject;

class AchievementRow : public SmallScene {
protected:
    void StartRow() {
        Start([this](engine::Scene& s) { Build(s); });
    }

    // Seeds the row's keys as the rest of the game would have left them.
    void Seed(float counter, float goal, int level) {
        Store().SetFloat("achievementStateChest", counter);
        Store().SetFloat("achievementGoalChest", goal);
        Store().SetInt("achievementLevelChest", level);
    }
    int LitStars() const {
        int lit = 0;
        for (GameObject* star : row->Stars) {
            lit += star->child(0).GetComponent<engine::Image>()->color == engine::Color::White() ? 1 : 0;
        }
        return lit;
    }
    bool Claim() { return claim->Press(); }

    AchievementManager* row = nullptr;
    engine::Button* claim = nullptr;
    engine::Text* label = nullptr;
    engine::Text* reward = nullptr;
    engine::Text* caption = nullptr;
    engine::Text* description = nullptr;
    engine::Text* progress = nullptr;
    engine::Image* bar = nullptr;
    engine::ParticleSystem* burst = nullptr;
    Header header{};

private:
    void Build(engine::Scene& s) {
        header = AddHeader(s);
        GameObject& o = s.CreateObject("Chest");
        GameObject& button = o.AddChild("Claim");
        claim = &button.AddComponent<engine::Button>();
        label = &TextUnder(button, "Label");
        label->text = "CLAIM";
        burst = &o.AddChild("UIFx").AddChild("Burst").AddComponent<engine::ParticleSystem>();
        burst->playOnAwake = false;
        burst->loop = false;

        row = &o.AddComponent<AchievementManager>();
        row->variableName = "Chest";
        row->mult = {100, 250, 500, 1000, 2500, 5000};
        row->RewardText = reward = &TextUnder(o, "Reward");
        row->Titre = caption = &TextUnder(o, "Title");
        row->descText = description = &TextUnder(o, "Description");
        row->ProgressText = progress = &TextUnder(o, "Progress");
        row->BarrFill = bar = &ImageUnder(o, "Bar");
        GameObject& stars = o.AddChild("Stars");
        for (int i = 0; i < 5; ++i) {
            GameObject& star = stars.AddChild("Star" + std::to_string(i));
            ImageUnder(star, "Fill");
            row->Stars.push_back(&star);
        }
        claim->onClick.AddListener([this] { row->Claim(); });
    }
};

TEST_F(AchievementRow, FreshStoreWritesTheFirstGoalAndOffersNothing) {
    StartRow();
    EXPECT_EQ(Float("achievementGoalChest"), 100.0f);
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(reward->text, "Reward : 1");
    EXPECT_EQ(LitStars(), 0);
    EXPECT_EQ(caption->text, "Chest Master");
    EXPECT_EQ(description->text, "Open 100 money chest");
    EXPECT_EQ(progress->text, "0/100");
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 0.0f);
    EXPECT_FALSE(Claim());
    EXPECT_EQ(Int("ruby"), 0);
}

// Progress past a goal is kept: it counts toward the next one.
TEST_F(AchievementRow, ClaimKeepsTheCounterAndMovesToTheNextGoal) {
    Seed(120, 100, 0);
    Store().SetInt("ruby", 7);
    StartRow();
    EXPECT_TRUE(claim->interactable);
    EXPECT_EQ(progress->text, "100/100");
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 1.0f);
    EXPECT_EQ(LitStars(), 1) << "the waiting reward's star";

    ASSERT_TRUE(Claim());
    EXPECT_EQ(Int("ruby"), 8);
    EXPECT_EQ(header.ruby->text, "8");
    EXPECT_EQ(Int("achievementLevelChest"), 1);
    EXPECT_EQ(Float("achievementGoalChest"), 250.0f);
    EXPECT_EQ(Float("achievementStateChest"), 120.0f);
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(progress->text, "120/250");
    EXPECT_EQ(description->text, "Open 250 money chest");
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 120.0f / 250.0f);
    EXPECT_EQ(reward->text, "Reward : 5");
    EXPECT_EQ(LitStars(), 1);
    EXPECT_TRUE(burst->isPlaying());
}

TEST_F(AchievementRow, EachClaimPaysTheRubiesOfItsLevel) {
    const struct {
        int level;
        float goal;
        int rubies;
        float nextGoal;
    } claims[] = {
        {0, 100, 1, 250}, {1, 250, 5, 500}, {2, 500, 10, 1000}, {3, 1000, 16, 2500}, {4, 2500, 30, 5000}};
    for (const auto& c : claims) {
        SCOPED_TRACE(c.level);
        Store().DeleteAll();
        Seed(c.goal, c.goal, c.level);
        StartRow();
        EXPECT_EQ(reward->text, "Reward : " + std::to_string(c.rubies));
        ASSERT_TRUE(Claim());
        EXPECT_EQ(Int("ruby"), c.rubies);
        EXPECT_EQ(Int("achievementLevelChest"), c.level + 1);
        EXPECT_EQ(Float("achievementGoalChest"), c.nextGoal);
    }
}

TEST_F(AchievementRow, FifthClaimFinishesTheRow) {
    Seed(2600, 2500, 4);
    StartRow();
    ASSERT_TRUE(Claim());
    EXPECT_EQ(Int("ruby"), 30);
    EXPECT_EQ(label->text, "MAX");
    EXPECT_FALSE(reward->gameObject().activeSelf());
    EXPECT_EQ(LitStars(), 5);

    // Past the last goal the row stays finished.
    Store().SetFloat("achievementStateChest", 9000);
    row->Refresh();
    EXPECT_FALSE(claim->interactable);
    EXPECT_EQ(label->text, "MAX");
    EXPECT_FALSE(Claim());
    EXPECT_EQ(Int("ruby"), 30);
}

TEST_F(AchievementRow, StarsShowClaimedLevelsAndTheWaitingReward) {
    const struct {
        const char* name;
        float counter;
        int lit;
    } cases[] = {{"below the goal", 499, 2}, {"at the goal", 500, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        Seed(c.counter, 500, 2);
        StartRow();
        EXPECT_EQ(LitStars(), c.lit);
    }
}

// The menu refreshes the rows each time it opens: a counter raised meanwhile offers its reward.
TEST_F(AchievementRow, RefreshFollowsTheCounter) {
    StartRow();
    Store().SetFloat("achievementStateChest", 100);
    EXPECT_FALSE(claim->interactable);
    row->Refresh();
    EXPECT_TRUE(claim->interactable);
    EXPECT_EQ(progress->text, "100/100");
}

} // namespace
