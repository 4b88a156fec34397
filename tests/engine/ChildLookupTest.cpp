#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const LogLine& line : Log::Lines()) {
        if (line.level == LogLevel::Error) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

// A booster bar as the scene has it: a button with a stock text at 1 and a cover at 2.
class ChildLookupTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        GameObject& bonus = canvas->AddChild("Bonus");
        button = &bonus.AddChild("moneyRain");
        button->AddChild("Icon");
        button->AddChild("Count");
        button->AddChild("Cover");
    }
    std::unique_ptr<GameObject> canvas = GameObject::CreateTemplate("Canvas");
    GameObject* button = nullptr;
};

TEST_F(ChildLookupTest, APositionInRangeIsTheChildAndLogsNothing) {
    ASSERT_NE(button->childAt(2), nullptr);
    EXPECT_EQ(button->childAt(2)->name(), "Cover");
    EXPECT_EQ(canvas->descendantAt({0, 0, 1})->name(), "Count");
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(ChildLookupTest, APositionPastTheEndIsNullAndLoggedOnceForThePathAndTheIndex) {
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(button->childAt(3), nullptr);
    }
    EXPECT_EQ(button->childAt(7), nullptr);
    // Another copy at the same place (a template's copies each frame) adds no line.
    std::unique_ptr<GameObject> copy = GameObject::CreateTemplate("Canvas");
    EXPECT_EQ(copy->AddChild("Bonus").AddChild("moneyRain").childAt(3), nullptr);
    const std::vector<std::string> expected = {"Canvas/Bonus/moneyRain: no child 3 (it has 3)",
                                               "Canvas/Bonus/moneyRain: no child 7 (it has 3)"};
    EXPECT_EQ(ErrorTexts(), expected);
    EXPECT_EQ(Log::Lines().back().category, logs::Scene);
}

TEST_F(ChildLookupTest, AChainStopsWhereItBreaksAndNamesThatObject) {
    EXPECT_EQ(canvas->descendantAt({0, 0, 1, 0}), nullptr);
    EXPECT_EQ(canvas->descendantAt({0, 4, 0}), nullptr);
    const std::vector<std::string> expected = {"Canvas/Bonus/moneyRain/Count: no child 0 (it has 0)",
                                               "Canvas/Bonus: no child 4 (it has 1)"};
    EXPECT_EQ(ErrorTexts(), expected);
}

} // namespace
