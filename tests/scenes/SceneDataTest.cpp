// Reading one scene data file: each value as the builders ask for it, and for a setting that is
// missing or of the wrong kind, an error that names the file and the setting's path.

#include "scenes/SceneData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

using scenes::SceneData;
using scenes::SceneDataError;

const nlohmann::json kFile = nlohmann::json::parse(R"({
    "row": {"size": [300, 120.5], "fontSize": 32, "title": "SHOP", "rounded": true,
            "tint": "#ff880080", "solid": "#0A0b0C", "pose": [1, -2, 3.5]},
    "items": [{"rubyNeed": 25}, {"rubyNeed": 1.5}],
    "names": ["moneyRain", "billsGun"],
    "colors": ["#000000", "#ffffff"],
    "huge": 1e39,
    "count": 3000000000,
    "long": "a text far longer than forty characters, cut where it is shown"
})");

SceneData File() {
    return SceneData(kFile, "data/shop.json");
}

TEST(SceneData, ReadsEachKindOfValue) {
    const SceneData row = File()["row"];
    EXPECT_EQ(row["size"].Vec2(), (engine::Vector2{300, 120.5f}));
    EXPECT_EQ(row["fontSize"].Float(), 32.0f);
    EXPECT_EQ(row["fontSize"].Int(), 32);
    EXPECT_EQ(row["title"].String(), "SHOP");
    EXPECT_TRUE(row["rounded"].Bool());
    EXPECT_EQ(row["tint"].Color(), engine::Color::FromBytes(255, 136, 0, 128));
    EXPECT_EQ(row["solid"].Color(), engine::Color::FromBytes(10, 11, 12, 255)) << "either case, opaque";
    EXPECT_EQ(row["pose"].Vec3(), (engine::Vector3{1, -2, 3.5f}));
    EXPECT_EQ(File()["items"][std::size_t{0}]["rubyNeed"].Int(), 25);
    EXPECT_EQ(File()["names"].AtLeast(2).Strings(), (std::vector<std::string>{"moneyRain", "billsGun"}));
    EXPECT_EQ(File()["colors"].Colors()[1], engine::Color::White());
    EXPECT_TRUE(row.Has("tint"));
    EXPECT_FALSE(row.Has("shadow"));
    EXPECT_FALSE(File()["names"].Has("size")) << "a list has no settings";
}

TEST(SceneData, EachBadSettingIsNamedWithItsFile) {
    const struct {
        const char* what;
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {"missing", [] { File()["row"]["shadow"].Float(); }, "data/shop.json: row.shadow: missing"},
        {"past the list", [] { File()["items"][std::size_t{2}]; },
         "data/shop.json: items[2]: missing (the list has 2 entries)"},
        {"not whole", [] { File()["items"][std::size_t{1}]["rubyNeed"].Int(); },
         "data/shop.json: items[1].rubyNeed: expected a whole number, got 1.5"},
        {"too large a count", [] { File()["count"].Int(); },
         "data/shop.json: count: the number 3000000000 is out of range"},
        {"too large a float", [] { File()["huge"].Float(); },
         "data/shop.json: huge: the number 1e+39 is out of range"},
        {"text for a number", [] { File()["row"]["title"].Float(); },
         "data/shop.json: row.title: expected a number, got \"SHOP\""},
        {"number for a text", [] { File()["row"]["fontSize"].String(); },
         "data/shop.json: row.fontSize: expected a text in quotes, got 32"},
        {"not a flag", [] { File()["row"]["fontSize"].Bool(); },
         "data/shop.json: row.fontSize: expected true or false, got 32"},
        {"short colour", [] { File()["row"]["title"].Color(); },
         "data/shop.json: row.title: expected a colour like \"#ff8800\" or \"#ff880080\", got \"SHOP\""},
        {"one of the pair", [] { File()["row"]["pose"].Vec2(); },
         "data/shop.json: row.pose: expected [x, y], got [1,-2,3.5]"},
        {"a word in a point", [] { File()["names"].Vec2(); },
         "data/shop.json: names: x: expected a number, got \"moneyRain\""},
        {"too few", [] { File()["names"].AtLeast(3); },
         "data/shop.json: names: expected at least 3 entries, got 2"},
        {"an entry of a list", [] { File()["names"].Colors(); },
         "data/shop.json: names[0]: expected a colour like \"#ff8800\" or \"#ff880080\", got \"moneyRain\""},
        {"a list for an object", [] { File()["names"]["size"]; },
         "data/shop.json: names: expected an object with \"size\", got [\"moneyRain\",\"billsGun\"]"},
        {"long values cut to 40 characters", [] { File()["long"].Int(); },
         "data/shop.json: long: expected a whole number, got \"a text far longer than forty charact..."},
        {"the top of the file", [] { File().Fail("not a shop"); }, "data/shop.json: (top): not a shop"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SceneDataError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
    }
}

TEST(SceneData, ABadHexDigitIsNoColour) {
    for (const char* text : {"#ff88zz", "#ff880z", "#ff8800f", "ff880080", "#", "#gg0000"}) {
        const nlohmann::json value = text;
        EXPECT_THROW(SceneData(value, "data/game.json", "sky").Color(), SceneDataError) << text;
    }
}

} // namespace
