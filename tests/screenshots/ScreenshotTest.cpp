// The last frames of a few scenarios, drawn offscreen: each must be a drawn game screen, and no two
// may look alike. The pictures stay in the build folder for people to look at.
#include "Screenshot.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr std::array<const char*, 14> kStates = {
    "fresh_start", "hot_streak", "boss_night",       "new_location",     "money_rain",
    "upgrade_tab", "home_view",  "shop_tab",         "achievements_tab", "offline_earnings",
    "daily_gift",  "converter",  "tutorial_upgrade", "tutorial_home"};

constexpr std::array<const char*, 7> kPhoneStates = {
    "boot_question", "boot_choices", "boot_privacy", "upgrade_bulk", "boss_lost", "boss_won", "hud_rain_cup"};

constexpr std::array<const char*, 4> kTabStates = {"upgrade_tab", "shop_tab", "achievements_tab",
                                                   "home_view"};

struct Shot {
    render::Image image;
    std::string log; // what the scenario player said
};

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Log::SetEcho(false);
        for (const char* name : kStates)
            Play(name, kWidth, kHeight);
        // A tall phone's shape, and a boss battle full of bills.
        Play("tall_phone", 390, 844);
        // The settings panel and its question, on the same phone.
        Play("settings_panel", 390, 844);
        Play("settings_question", 390, 844);
        Play("settings_points", 390, 844);
        Play("statistics_page", 390, 844);
        Play("boss_bills", kWidth, kHeight);
        // The boot's steps one at a time, and buying in bulk, on the phone.
        for (const char* name : kPhoneStates)
            Play(name, 390, 844);
        // Each tab on the phone, as in the window (each scenario expects whole rows at rest).
        for (const char* name : kTabStates)
            Play(name, 390, 844, std::string("phone_") + name);
        engine::Log::SetEcho(true);
    }

    static void Play(const char* name, int width, int height, std::string key = {}) {
        const std::string file = std::string(SCREENSHOT_SCENARIOS) + "/" + name + ".scn";
        sim::ParseResult parsed = sim::LoadScenario(file);
        if (key.empty())
            key = name;
        Shot& shot = shots[key];
        if (auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
            shot.log = error->Describe();
            return;
        }
        std::ostringstream out;
        desktop::ScenarioFrame frame =
            desktop::PlayAndDraw(std::get<sim::Scenario>(parsed), width, height, out);
        shot.log = out.str();
        if (frame.outcome.failed > 0 || frame.outcome.stopped)
            shot.log += "\nthe scenario did not pass";
        if (frame.image) {
            shot.image = std::move(*frame.image);
            frame.painter->WritePng(std::string(SCREENSHOT_OUTPUT) + "/" + key + ".png");
        }
    }

    static const Shot& Get(const std::string& name) { return shots.at(name); }

    // Colours told apart at 5 bits a channel.
    static std::size_t DistinctColours(const render::Image& image) {
        std::set<unsigned> seen;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            seen.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 |
                        (image.rgba[i + 2] >> 3));
        return seen.size();
    }

    // The share of pixels that differ clearly between two pictures of the same size.
    static double Difference(const render::Image& a, const render::Image& b) {
        std::size_t differ = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            differ += d > 24 ? 1 : 0;
        }
        return static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
    }

    // The mean brightness (0..1) of a band of rows, as shares of the height.
    static double Brightness(const render::Image& image, double top, double bottom) {
        double sum = 0;
        std::size_t n = 0;
        for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
            for (int x = 0; x < image.width; ++x) {
                const render::Rgba p = image.At(x, y);
                sum += (p.r + p.g + p.b) / 3;
                ++n;
            }
        return n ? sum / static_cast<double>(n) : 0;
    }

    // Pixels that `is` picks in a band of rows (shares of the picture's height), all columns.
    template <class Pick>
    static std::size_t Count(const render::Image& image, double top, double bottom, Pick is) {
        std::size_t n = 0;
        for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
            for (int x = 0; x < image.width; ++x)
                n += is(x, image.At(x, y)) ? 1 : 0;
        return n;
    }

    // Pixels of a colour near `target` (each channel within 0.12), in a band of rows and columns.
    static std::size_t Near(const render::Image& image, render::Rgba target, double top = 0,
                            double bottom = 1, double left = 0, double right = 1) {
        const int x0 = static_cast<int>(left * image.width), x1 = static_cast<int>(right * image.width);
        return Count(image, top, bottom, [&](int x, render::Rgba p) {
            if (x < x0 || x >= x1)
                return false;
            return std::fabs(p.r - target.r) < 0.12f && std::fabs(p.g - target.g) < 0.12f &&
                   std::fabs(p.b - target.b) < 0.12f;
        });
    }

    // Pixels of the green of a thrown bill, in a band of columns and rows (shares of the picture).
    static std::size_t BillGreen(const render::Image& image, double left = 0, double right = 1,
                                 double top = 0, double bottom = 1) {
        const int x0 = static_cast<int>(left * image.width), x1 = static_cast<int>(right * image.width);
        return Count(image, top, bottom, [&](int x, render::Rgba p) {
            return x >= x0 && x < x1 && p.g > 0.5f && p.g > p.r * 1.6f && p.g > p.b * 1.6f;
        });
    }

    static std::map<std::string, Shot> shots;
};

std::map<std::string, Shot> ScreenshotTest::shots;

TEST_F(ScreenshotTest, EachEndStateIsAWholeDrawnScreen) {
    for (const char* name : kStates) {
        SCOPED_TRACE(name);
        const Shot& shot = Get(name);
        ASSERT_EQ(shot.image.width, kWidth) << shot.log;
        EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
        // Sky, scenery, stage, people and widgets: hundreds of colours, not a blank or a few boxes.
        EXPECT_GT(DistinctColours(shot.image), 400u);
        // Drawn to the edges: no bars on a reference-shaped target, nothing left transparent.
        for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
            EXPECT_GT(shot.image.At(x, y).a, 0.95f) << x << "," << y;
    }
}

TEST_F(ScreenshotTest, NoTwoEndStatesLookAlike) {
    for (std::size_t i = 0; i < kStates.size(); ++i)
        for (std::size_t k = i + 1; k < kStates.size(); ++k) {
            SCOPED_TRACE(std::string(kStates[i]) + " and " + kStates[k]);
            const Shot &a = Get(kStates[i]), &b = Get(kStates[k]);
            ASSERT_EQ(a.image.rgba.size(), b.image.rgba.size());
            EXPECT_GT(Difference(a.image, b.image), 0.05);
        }
}

TEST_F(ScreenshotTest, EachEndStateShowsWhatMakesIt) {
    const render::Image& fresh = Get("fresh_start").image;
    const render::Image& hot = Get("hot_streak").image;
    const render::Image& boss = Get("boss_night").image;
    ASSERT_FALSE(fresh.rgba.empty());
    ASSERT_FALSE(hot.rgba.empty());
    ASSERT_FALSE(boss.rgba.empty());
    // A streak fills the air with bills.
    EXPECT_GT(BillGreen(hot), BillGreen(fresh) + static_cast<std::size_t>(kWidth * kHeight / 50));
    // The boss fight is at night: the sky and the scenery above the stage are darker.
    EXPECT_LT(Brightness(boss, 0.0, 0.45), Brightness(fresh, 0.0, 0.45) * 0.7);
    // Money rain falls from the top over the whole width, not only from the character's hands.
    const render::Image& rain = Get("money_rain").image;
    ASSERT_FALSE(rain.rgba.empty());
    for (auto [left, right] : {std::pair{0.0, 0.3}, {0.7, 1.0}}) {
        SCOPED_TRACE(left);
        const std::size_t band = static_cast<std::size_t>(kWidth * 0.3 * kHeight * 0.3);
        EXPECT_GT(BillGreen(rain, left, right, 0, 0.3), BillGreen(fresh, left, right, 0, 0.3) + band / 20);
    }
}

TEST_F(ScreenshotTest, TheMenuShowsItsRowsAndTheHomeViewItsEstate) {
    const render::Image& fresh = Get("fresh_start").image;
    const render::Image& upgrades = Get("upgrade_tab").image;
    const render::Image& home = Get("home_view").image;
    ASSERT_FALSE(upgrades.rgba.empty());
    ASSERT_FALSE(home.rgba.empty());
    const std::size_t band = static_cast<std::size_t>(kWidth * kHeight) / 10;
    // Above the menu buttons, where the street was: the rows' green buy buttons, a colour the
    // other screens hardly show there (bills in the air are of it).
    const render::Rgba buy = render::Rgba::FromHex(0x27ae60);
    const std::size_t buttons = Near(upgrades, buy, 0.62, 0.88);
    EXPECT_GT(buttons, band / 60);
    for (const char* other : {"fresh_start", "hot_streak", "boss_night", "new_location", "home_view"})
        EXPECT_GT(buttons, 4 * Near(Get(other).image, buy, 0.62, 0.88)) << other;
    // The estate: a lawn and a white house where the stage was.
    EXPECT_GT(Near(home, render::Rgba::FromHex(0x3fa34d), 0.3, 0.65), band / 8);
    EXPECT_GT(Near(home, render::Rgba::FromHex(0xf5f0e6), 0.15, 0.5), band / 8);
    EXPECT_LT(Near(fresh, render::Rgba::FromHex(0xf5f0e6), 0.15, 0.5), band / 40);
}

TEST_F(ScreenshotTest, TheShopAndAchievementsShowTheirRowsAndTheEstateItsProperties) {
    const render::Image& shop = Get("shop_tab").image;
    const render::Image& achievements = Get("achievements_tab").image;
    const render::Image& home = Get("home_view").image;
    ASSERT_FALSE(shop.rgba.empty());
    ASSERT_FALSE(achievements.rgba.empty());
    const std::size_t band = static_cast<std::size_t>(kWidth * kHeight) / 10;
    // The shop's pink ruby buttons in the rows, and the chest opening over the stage in gold.
    const render::Rgba pink = render::Rgba::FromHex(0xe84393);
    const std::size_t buy = Near(shop, pink, 0.55, 0.88);
    EXPECT_GT(buy, band / 60);
    for (const char* other : {"fresh_start", "upgrade_tab", "home_view", "achievements_tab"})
        EXPECT_GT(buy, 4 * Near(Get(other).image, pink, 0.55, 0.88)) << other;
    const render::Rgba gold = render::Rgba::FromHex(0xf5c518);
    EXPECT_GT(Near(shop, gold, 0.1, 0.5), 3 * Near(Get("upgrade_tab").image, gold, 0.1, 0.5) + band / 100);
    // The achievements' gold bars and lit stars.
    const render::Rgba bar = render::Rgba::FromHex(0xf1c40f);
    // (Between the tiles and the buttons: the shop's tiles hold a gold coin and its sticker.)
    const std::size_t bars = Near(achievements, bar, 0.55, 0.88, 0.25, 0.7);
    EXPECT_GT(bars, band / 200);
    EXPECT_GT(bars, 2 * Near(shop, bar, 0.55, 0.88, 0.25, 0.7));
    // The estate's red car and its pool's blue, over the lawn.
    EXPECT_GT(Near(home, render::Rgba::FromHex(0xe84118), 0.4, 0.56), band / 100);
    EXPECT_GT(Near(home, render::Rgba::FromHex(0x35c8f0), 0.4, 0.6), band / 200);
}

TEST_F(ScreenshotTest, ThePopUpsAndTheConverterShowTheirCardOverTheDimmedGame) {
    const render::Image& fresh = Get("fresh_start").image;
    const std::size_t band = static_cast<std::size_t>(kWidth * kHeight) / 10;
    // The cards' deep purple fills the middle of the screen; the game around them is dimmed.
    const render::Rgba card = render::Rgba::FromHex(0x2c1f55);
    for (const char* name : {"offline_earnings", "daily_gift", "converter"}) {
        SCOPED_TRACE(name);
        const render::Image& shot = Get(name).image;
        ASSERT_FALSE(shot.rgba.empty());
        EXPECT_GT(Near(shot, card, 0.25, 0.65), 3 * Near(Get("new_location").image, card, 0.25, 0.65) / 2);
        EXPECT_GT(Near(shot, card, 0.25, 0.65), band);
        EXPECT_LT(Brightness(shot, 0.9, 1.0), Brightness(fresh, 0.9, 1.0) * 0.8);
    }
    // The claim buttons' green where the other screens have none.
    const render::Rgba claim = render::Rgba::FromHex(0x27ae60);
    for (const char* name : {"offline_earnings", "daily_gift"})
        EXPECT_GT(Near(Get(name).image, claim, 0.6, 0.7), 10 * Near(fresh, claim, 0.6, 0.7) + band / 40)
            << name;
}

TEST_F(ScreenshotTest, ATallPhoneIsFilledWithTheHeaderOnTopAndTheMenuAtTheBottom) {
    const Shot& shot = Get("tall_phone");
    const render::Image& tall = shot.image;
    ASSERT_EQ(tall.width, 390) << shot.log;
    ASSERT_EQ(tall.height, 844);
    EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    // No bars: the top and bottom rows are the world and the widgets, lit and all drawn.
    for (auto [top, bottom] : {std::pair{0.0, 0.04}, {0.96, 1.0}}) {
        SCOPED_TRACE(top);
        EXPECT_GT(Brightness(tall, top, bottom), 0.15);
        EXPECT_EQ(Count(tall, top, bottom, [](int, render::Rgba p) { return p.a < 0.95f; }), 0u);
    }
    // The money's gold coin in the top tenth, the menu buttons' purple along the bottom edge.
    const std::size_t tenth = static_cast<std::size_t>(tall.width * tall.height / 10);
    const auto gold = [](int, render::Rgba p) {
        return p.r > 0.8f && p.g > 0.55f && p.g < 0.85f && p.b < 0.3f;
    };
    EXPECT_GT(Count(tall, 0, 0.1, gold), tenth / 100);
    EXPECT_GT(Near(tall, render::Rgba::FromHex(0x5a2fc2), 0.9, 1.0), tenth / 4);
    EXPECT_LT(Near(tall, render::Rgba::FromHex(0x5a2fc2), 0.7, 0.8), tenth / 40);
}

TEST_F(ScreenshotTest, ABossBattleFullOfBillsKeepsItsTimerReadable) {
    const Shot& shot = Get("boss_bills");
    const render::Image& bills = shot.image;
    ASSERT_EQ(bills.width, kWidth) << shot.log;
    EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    // Bills fill the air above the stage.
    const std::size_t band = static_cast<std::size_t>(kWidth * kHeight * 0.4);
    EXPECT_GT(BillGreen(bills, 0, 1, 0.15, 0.55), band / 40);
    // The timer is drawn over them: its red bar and its white seconds show where it stands.
    EXPECT_GT(Near(bills, render::Rgba::FromHex(0xff3f5e), 0.26, 0.3, 0.25, 0.75), 1000u);
    EXPECT_GT(Near(bills, render::Rgba{1, 1, 1, 1}, 0.22, 0.27, 0.4, 0.6), 300u);
}

TEST_F(ScreenshotTest, TheSettingsPanelAndItsQuestionStandOverTheGameOnAPhone) {
    const render::Image& tall = Get("tall_phone").image;
    for (const char* name : {"settings_panel", "settings_question", "settings_points"}) {
        const Shot& shot = Get(name);
        ASSERT_EQ(shot.image.width, 390) << name << shot.log;
        EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    }
    const render::Image& panel = Get("settings_panel").image;
    const render::Image& question = Get("settings_question").image;
    const render::Image& points = Get("settings_points").image;
    const std::size_t tenth = static_cast<std::size_t>(panel.width * panel.height / 10);
    const render::Rgba box = render::Rgba::FromHex(0x1b1233), button = render::Rgba::FromHex(0x6c5ce7);
    // The panel's box covers the middle of the screen, under its rows, where the stage was.
    EXPECT_GT(Near(panel, box, 0.6, 0.8, 0.1, 0.9), tenth);
    EXPECT_LT(Near(tall, box, 0.6, 0.8, 0.1, 0.9), tenth / 20);
    // The export and import buttons at the top of the list; scrolled to its end, the two restore
    // points' "Load" buttons on the right (the list is longer than the panel since the language,
    // motion, statistics, replay and music rows joined it).
    EXPECT_GT(Near(panel, button, 0.24, 0.37, 0.4, 0.95), tenth / 10);
    EXPECT_GT(Near(points, button, 0.6, 0.72, 0.72, 0.92), tenth / 40);
    EXPECT_LT(Near(question, button, 0.6, 0.72, 0.72, 0.92), tenth / 200);
    // The question's green "Replace" button, over the dimmed panel.
    EXPECT_GT(Near(question, render::Rgba::FromHex(0x27ae60), 0.58, 0.64, 0.5, 0.85), tenth / 40);
    EXPECT_LT(Near(panel, render::Rgba::FromHex(0x27ae60), 0.58, 0.64, 0.5, 0.85), tenth / 400);
}

// The statistics page takes the place of the panel's rows: its list of counts, each on a row.
TEST_F(ScreenshotTest, TheStatisticsPageListsTheCountsInThePanelOnAPhone) {
    const Shot& shot = Get("statistics_page");
    ASSERT_EQ(shot.image.width, 390) << shot.log;
    EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    const render::Image& page = shot.image;
    const std::size_t tenth = static_cast<std::size_t>(page.width * page.height / 10);
    EXPECT_GT(Near(page, render::Rgba::FromHex(0x1b1233), 0.6, 0.8, 0.1, 0.9), tenth / 4);
    // Where the panel shows its rows' buttons, the page shows none: only its "Back".
    EXPECT_LT(Near(page, render::Rgba::FromHex(0x6c5ce7), 0.3, 0.8, 0.4, 0.95), tenth / 100);
    EXPECT_GT(Difference(page, Get("settings_panel").image), 0.05);
}

} // namespace

TEST_F(ScreenshotTest, TheBootShowsOneThingAtATime) {
    const render::Rgba gold = render::Rgba::FromHex(0xffd23f);     // the title screen's name
    const render::Rgba green = render::Rgba::FromHex(0x2ecc71);    // the privacy panel's switch
    const render::Rgba backdrop = render::Rgba::FromHex(0x110c38); // the plain backdrop
    for (const char* name : {"boot_question", "boot_choices", "boot_privacy"}) {
        SCOPED_TRACE(name);
        const Shot& shot = Get(name);
        ASSERT_FALSE(shot.image.rgba.empty()) << shot.log;
        EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
        EXPECT_LT(Near(shot.image, gold), 20u) << "the title shows through";
        const bool panelInFront = std::string(name) == "boot_privacy";
        const std::size_t switchPixels = Near(shot.image, green);
        if (panelInFront) {
            EXPECT_GT(switchPixels, 400u);
        } else {
            EXPECT_LT(switchPixels, 20u) << "the panel shows through the dialog in front";
        }
        for (auto [x, y] : {std::pair{0, 0}, {389, 0}, {0, 843}, {389, 843}})
            EXPECT_LT(std::fabs(shot.image.At(x, y).b - backdrop.b) +
                          std::fabs(shot.image.At(x, y).r - backdrop.r),
                      0.05f)
                << x << "," << y;
    }
}

TEST_F(ScreenshotTest, TheUpgradeTabShowsTheChosenAmountOnThePhone) {
    const Shot& shot = Get("upgrade_bulk");
    ASSERT_FALSE(shot.image.rgba.empty()) << shot.log;
    EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    // The lit x10 button, in the list's header under the panel's title (the list takes the tall
    // phone's extra height, so it starts higher than on the reference shape).
    EXPECT_GT(Near(shot.image, render::Rgba::FromHex(0x6c5ce7), 0.63, 0.68, 0.5, 1.0), 300u);
    // The first row's extra line, in its gold (thin letters: any yellowish pixel of them counts).
    const std::size_t gold = Count(shot.image, 0.72, 0.75, [&](int x, render::Rgba p) {
        return x > shot.image.width / 5 && x < shot.image.width * 7 / 10 && p.r > 0.6f && p.g > 0.55f &&
               p.b < p.g * 0.75f;
    });
    EXPECT_GT(gold, 60u);
}

TEST_F(ScreenshotTest, ABattleLostOrWonSaysSoOnThePhone) {
    const Shot& lost = Get("boss_lost");
    const Shot& won = Get("boss_won");
    for (const Shot* shot : {&lost, &won}) {
        ASSERT_EQ(shot->image.width, 390) << shot->log;
        EXPECT_EQ(shot->log.find("did not pass"), std::string::npos) << shot->log;
    }
    const auto white = [](int, render::Rgba p) { return p.r > 0.92f && p.g > 0.92f && p.b > 0.92f; };
    // TIME'S UP in big white letters over the stage (the title's band, around 40 % of the height),
    // which the won battle does not show there.
    EXPECT_GT(Count(lost.image, 0.36, 0.45, white), 2000u);
    // The note over the retry button: its white words on a dark chip (the hint's band, 74 to 79 %
    // of a tall phone's height), where the won battle shows nothing white.
    const auto dark = [](int, render::Rgba p) { return p.r < 0.2f && p.g < 0.15f && p.b < 0.3f; };
    EXPECT_GT(Count(lost.image, 0.74, 0.79, white), 300u);
    EXPECT_GT(Count(lost.image, 0.74, 0.79, dark), 6000u);
    EXPECT_LT(Count(won.image, 0.74, 0.79, white), 30u);
    // The reward in gold under the character (58 to 64 %), where the lost battle has none.
    const render::Rgba reward = render::Rgba::FromHex(0xf1c40f);
    EXPECT_GT(Near(won.image, reward, 0.585, 0.64, 0.35, 0.65), 500u);
    EXPECT_GT(Near(won.image, reward, 0.585, 0.64, 0.35, 0.65),
              4 * Near(lost.image, reward, 0.585, 0.64, 0.35, 0.65));
}

TEST_F(ScreenshotTest, TheHudStaysReadableInMoneyRainWithTheCupsPaying) {
    const Shot& shot = Get("hud_rain_cup");
    ASSERT_EQ(shot.image.width, 390) << shot.log;
    EXPECT_EQ(shot.log.find("did not pass"), std::string::npos) << shot.log;
    const render::Image& hud = shot.image;
    // Bills fall over the whole stage.
    EXPECT_GT(BillGreen(hud, 0, 1, 0.15, 0.6), static_cast<std::size_t>(390 * 844 / 200));
    // The money counter's white digits and the ruby count stand clear in the header's band (the
    // top 12 %): no value's green glow is drawn over them there.
    const auto white = [](int, render::Rgba p) { return p.r > 0.93f && p.g > 0.93f && p.b > 0.93f; };
    EXPECT_GT(Count(hud, 0, 0.06, white), 600u);
    EXPECT_GT(Count(hud, 0.06, 0.11, white), 150u);
    // A payout over each cup: the cups' band (5 to 9 %) holds its white digits at both sides.
    const auto side = [&](double left, double right) {
        return Count(hud, 0.05, 0.09, [&](int x, render::Rgba p) {
            return x >= left * hud.width && x < right * hud.width && white(x, p);
        });
    };
    EXPECT_GT(side(0, 0.22), 40u);
    EXPECT_GT(side(0.78, 1), 40u);
}

TEST_F(ScreenshotTest, EachTabOnThePhoneShowsWholeRowsAtRest) {
    // The same tabs as in the window, on a 390 x 844 phone: each scenario checks that the list shows
    // whole rows only (`expect whole`); the picture is a drawn screen with the rows' purple over
    // its lower part.
    const render::Rgba row = render::Rgba::FromHex(0x2c1f55);
    for (const char* name : kTabStates) {
        SCOPED_TRACE(name);
        const Shot& phone = Get(std::string("phone_") + name);
        ASSERT_EQ(phone.image.width, 390) << phone.log;
        EXPECT_EQ(phone.log.find("did not pass"), std::string::npos) << phone.log;
        EXPECT_GT(DistinctColours(phone.image), 400u);
        const std::size_t rows = Near(phone.image, row, 0.5, 0.92, 0.05, 0.95);
        EXPECT_GT(rows, static_cast<std::size_t>(390 * 844 / 40));
    }
}
