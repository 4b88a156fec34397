#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "scenes/GameData.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A copy of the game's data folder with one setting changed, to see how a broken file is told.
class BrokenDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // The test's name is part of the path, so two of these tests running at once do not share
        // a folder.
        dir = std::filesystem::temp_directory_path() /
              ("tollivar-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Overwriting lets the copy succeed when an interrupted run has left the same folder
        // behind.
        std::filesystem::copy(TOLLIVAR_DATA_DIR, dir,
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        std::ifstream in(std::string(TOLLIVAR_DATA_DIR) + "/game.json");
        data = nlohmann::json::parse(in);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream truncates the file, and closes it at the end of the statement, so the
    // whole text is on disk before Register reads it.
    void Write(const std::string& text) { std::ofstream(dir / "game.json") << text; }
    bool Register() { return scenes::RegisterGameScenes(engine, dir.string()); }
    // Joins the error lines only, one per row; an empty string therefore means that no error was
    // logged, whatever else the log holds.
    std::string Errors() const {
        std::string all;
        for (const auto& line : engine::Log::Lines()) {
            if (line.level == engine::LogLevel::Error) {
                all += line.text + "\n";
            }
        }
        return all;
    }

    std::filesystem::path dir;
    // The intact game.json as parsed; tests alter copies of it, so it can be written back at any
    // time.
    nlohmann::json data;
    engine::Engine engine;
};

TEST_F(BrokenDataTest, TheShippedDataBuildsTheScene) {
    // Writes the data back unchanged through the same parse and dump as the other tests, which
    // shows that a failure there comes from the altered value and not from the rewriting.
    Write(data.dump());
    ASSERT_TRUE(Register()) << Errors();
    ASSERT_TRUE(engine.LoadScene(scenes::kGameScene));
    EXPECT_TRUE(engine.sceneReady());
    engine.Step(1 / 60.0f);
    EXPECT_EQ(engine::Prefs::GetInt("level"), 1);
    EXPECT_EQ(Errors(), "");
}

TEST_F(BrokenDataTest, EachBrokenSettingIsNamedAndNoSceneIsRegistered) {
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // The pointer uses JSON Pointer form while the message uses dots and brackets:
    // /locations/2/skyTop is reported as locations[2].skyTop. The values cover a wrong type, a
    // list that is too short, a colour one digit short of six, and numbers out of range.
    const Case cases[] = {
        {"/clicker/bonusColors", nlohmann::json::array({"#ffffff"}),
         "clicker.bonusColors: expected at least 4"},
        {"/ui/StepUI/size", "wide", "ui.StepUI.size: expected [x, y]"},
        {"/locations/2/skyTop", "#12345", "locations[2].skyTop: expected a colour"},
        {"/crowd/count", 4, "crowd.count: the crowd needs at least one person per step"},
        {"/gameManager/cheatsActive", 1, "gameManager.cheatsActive: expected true or false"},
        {"/starZones/0/speed", 0, "starZones[0]: speed and cadence must be above 0"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that exactly one setting is wrong at a time.
        nlohmann::json broken = data;
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        Write(broken.dump());
        engine::Log::Clear();
        EXPECT_FALSE(Register()) << c.pointer;
        EXPECT_NE(Errors().find(c.expected), std::string::npos) << Errors();
        EXPECT_NE(Errors().find("game.json"), std::string::npos) << "the error names the file";
    }
    // The same engine went through every failed attempt, so this also shows that none of them left
    // a scene behind.
    EXPECT_FALSE(engine.HasScene(scenes::kGameScene));
}

TEST_F(BrokenDataTest, BrokenBoosterSettingsAreNamedInTheirOwnFile) {
    std::ifstream in(std::string(TOLLIVAR_DATA_DIR) + "/boosters.json");
    const nlohmann::json boosters = nlohmann::json::parse(in);
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // Here game.json stays as copied, and the expected texts that begin with boosters.json show
    // that the error names the file at issue. A null value marks a key to be removed rather than a
    // null to be written.
    const Case cases[] = {
        {"/button/face", 0, "boosters.json: button.face: expected a number above 0"},
        {"/buttons/billsGun", nullptr, "boosters.json: buttons.billsGun: missing"},
        {"/effects/moneyRain/layers", nlohmann::json::array(),
         "effects.moneyRain.layers: expected at least 2"},
    };
    for (const Case& c : cases) {
        nlohmann::json broken = boosters;
        if (c.value.is_null()) {
            // Erasing works on the enclosing object, /buttons for /buttons/billsGun. The key is
            // spelled out, so a null case for another setting needs its own name here.
            broken[nlohmann::json::json_pointer(c.pointer).parent_pointer()].erase("billsGun");
        } else {
            broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        }
        // Each case rewrites the whole file from the intact boosters, so nothing has to be
        // restored between cases.
        std::ofstream(dir / "boosters.json") << broken.dump();
        engine::Log::Clear();
        EXPECT_FALSE(Register()) << c.pointer;
        EXPECT_NE(Errors().find(c.expected), std::string::npos) << Errors();
    }
}

TEST_F(BrokenDataTest, BrokenShopAchievementAndPropertySettingsAreNamedInTheirOwnFile) {
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    // Besides single values out of range, these cases break agreement between entries: a row or an
    // achievement given twice, an offer naming no row, three goals where six are expected,
    // properties out of order.
    const Case cases[] = {
        {"shop", "/items/0/rubyNeed", 0, "shop.json: items[0].rubyNeed: a price in rubies must be above 0"},
        {"shop", "/items/1/kind", "present", "shop.json: items[1].kind: expected \"moneyChest\""},
        {"shop", "/items/3/name", "x2money", "shop.json: items[3].name: the row is given twice"},
        {"shop", "/offer/row", "Nothing", "shop.json: offer.row: names no row of the shop"},
        {"shop", "/BonusSpawn/length", 1, "shop.json: BonusSpawn.length: the opening lasts at least"},
        {"achievements", "/items/0/mult", nlohmann::json::array({1, 2, 3}),
         "achievements.json: items[0].mult: expected 6 goals, got 3"},
        {"achievements", "/items/2/mult/3", 1,
         "achievements.json: items[2].mult[3]: each goal must be above 0"},
        {"achievements", "/items/4/variableName", "Tap",
         "achievements.json: items[4].variableName: the achievement is given twice"},
        {"properties", "/items/1/Price/2", -5,
         "properties.json: items[1].Price[2]: a price in influence must be above 0"},
        {"properties", "/items/0/VariableValueInfluence", nlohmann::json::array({1, 2}),
         "properties.json: items[0].VariableValueInfluence: expected the multiplier before the first level"},
        {"properties", "/items/3/variableName", "IPalace",
         "properties.json: items[3].variableName: is not one of the eight properties"},
        {"properties", "/items/0/variableName", "ICost",
         "properties.json: items[0].variableName: comes before the mansions"},
        {"properties", "/items/6/object/scale", 0,
         "properties.json: items[6].object.scale: a property's size must be above 0"},
        {"properties", "/homeView/hides/1", "Nowhere",
         "properties.json: homeView.hides[1]: names nothing on the canvas"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.file) + ".json";
        std::ifstream in(std::string(TOLLIVAR_DATA_DIR) + "/" + name);
        nlohmann::json broken = nlohmann::json::parse(in);
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::ofstream(dir / name) << broken.dump();
        engine::Log::Clear();
        EXPECT_FALSE(Register()) << c.pointer;
        EXPECT_NE(Errors().find(c.expected), std::string::npos) << c.file << c.pointer << ": " << Errors();
        // The next case may alter a different file, so this one is put back. Without it the first
        // achievements case would still find shop.json with the opening length of 1, and two files
        // would be wrong at once.
        std::filesystem::copy_file(std::string(TOLLIVAR_DATA_DIR) + "/" + name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(BrokenDataTest, MissingSettingAndBadJsonAreReported) {
    nlohmann::json broken = data;
    // The key is removed rather than given a bad value, since a missing setting has its own
    // message.
    broken["camera"].erase("fieldOfView");
    Write(broken.dump());
    EXPECT_FALSE(Register());
    EXPECT_NE(Errors().find("camera.fieldOfView: missing"), std::string::npos) << Errors();

    Write("{\n  \"camera\": [1, 2,\n");
    engine::Log::Clear();
    EXPECT_FALSE(Register());
    EXPECT_NE(Errors().find("not valid JSON"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("line 3"), std::string::npos) << Errors();
}

TEST_F(BrokenDataTest, AFolderWithoutTheGameFileOrWithABrokenSecondFileIsReported) {
    // The other data files stay in place, so the absence of game.json alone must stop the
    // registration.
    std::filesystem::remove(dir / "game.json");
    EXPECT_FALSE(Register());
    EXPECT_NE(Errors().find("game.json: cannot be read"), std::string::npos) << Errors();

    // With game.json good again, the cut-off extra.json is the only thing left to fail on, which
    // shows that registration also reads this added file.
    Write(data.dump());
    std::ofstream(dir / "extra.json") << "{ \"a\": ";
    engine::Log::Clear();
    EXPECT_FALSE(Register());
    EXPECT_NE(Errors().find("extra.json: not valid JSON"), std::string::npos) << Errors();
}

// The web page carries the data files' texts in the program: they build the same scenes, and a
// broken one is told under the folder's name it was given.
TEST_F(BrokenDataTest, DataTextsCarriedInTheProgramAreReadAsTheFolderIs) {
    std::vector<std::string> names, texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLLIVAR_DATA_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const bool table = entry.path().parent_path().filename() == "strings";
        names.push_back((table ? "strings/" : "") + entry.path().stem().string());
        texts.push_back(text.str());
    }
    std::vector<scenes::DataFileText> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        files.push_back({names[i], texts[i]});
    }
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, scenes::GameData::FromTexts("/data", files))) << Errors();
    EXPECT_TRUE(engine.LoadScene(scenes::kGameScene));

    files.push_back({"extra", "{ \"a\": "});
    EXPECT_EQ(scenes::GameData::FromTexts("/data", files), nullptr);
    EXPECT_NE(Errors().find("/data/extra.json: not valid JSON"), std::string::npos) << Errors();

    engine::Log::Clear();
    EXPECT_EQ(scenes::GameData::FromTexts("/data", std::span(files).last(1)), nullptr);
    EXPECT_NE(Errors().find("/data/game.json: cannot be read"), std::string::npos) << Errors();
    EXPECT_FALSE(scenes::RegisterGameScenes(engine, std::shared_ptr<const scenes::GameData>()));
}

} // namespace
