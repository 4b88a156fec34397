// The boot scene as a phone would play it, with what the runner cannot see from the store: what
// the consent and notification services were told, what was scheduled, and how often "Game" was
// loaded.
#include "SceneQueries.h"
#include "SimDevice.h"
#include "engine/Analytics.h"
#include "engine/Consent.h"
#include "engine/Engine.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ServicesRuntime.h"
#include "engine/ui/Canvas.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace {

using engine::Prefs;

// A runtime that is ready only when the test says so.
class SlowRuntime : public engine::ServicesRuntimeBackend {
public:
    bool IsInitialized() override { return ready; }
    // Does nothing, so a call to it leaves the runtime as it was; readiness changes when a test
    // sets the flag below.
    void Initialize() override {}
    bool ready = false;
};

// Tests set device options, stored preferences or the backend first, then load the boot scene,
// step frames and press buttons by path. They read the outcome back from preferences, services and
// the log.
class BootSceneTest : public ::testing::Test {
protected:
    // The log is static state shared between tests, so it is cleared here to let Logged count from
    // zero. The scenes must be registered before one can be loaded by name. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        ASSERT_TRUE(scenes::RegisterGameScenes(engine));
    }
    // A failed load returns from this helper only; the calling test still goes on to its next
    // line.
    void Start() {
        ASSERT_TRUE(engine.LoadScene(scenes::kBootScene));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1 / 60.0f);
        }
    }
    engine::GameObject* Find(const char* path) { return sim::FindObject(engine, path).object; }
    // Checks that the object exists before it is dereferenced, then runs one frame so that what
    // the press asked for can take effect before the test looks.
    void Press(const char* path) {
        ASSERT_NE(Find(path), nullptr) << path;
        ASSERT_EQ(sim::PressButton(*Find(path)), sim::PressOutcome::Pressed) << path;
        Frames(1);
    }
    // The null check comes first, as there may be no active scene yet.
    bool InGame() const { return engine.activeScene() && engine.activeScene()->name() == scenes::kGameScene; }
    // Counts lines whose whole text is equal; a line that merely contains the text is not counted.
    int Logged(std::string_view text) const {
        int n = 0;
        for (const auto& line : engine::Log::Lines()) {
            n += line.text == text ? 1 : 0;
        }
        return n;
    }
    // Gives the first match or null. The pointer leads into the service's own list, so the tests
    // look it up again instead of keeping it.
    const engine::LocalNotification* Scheduled(const char* category) const {
        for (const auto& n : engine::LocalNotifications::scheduled()) {
            if (n.category == category) {
                return &n;
            }
        }
        return nullptr;
    }

    // Declared before the engine, so it is built first and outlives it.
    sim::SimDevice device;
    engine::Engine engine;
};

TEST_F(BootSceneTest, AFirstStartOutsideTheAreaSettlesConsentAndAsksTheQuestion) {
    Start();
    // 7 is 1 + 2 + 4, three kinds granted. The next test turns the notifications switch off and
    // gets 5, so the bit worth 2 is the one for notifications.
    EXPECT_EQ(Prefs::GetInt("consents"), 7);
    EXPECT_EQ(Prefs::GetInt("isFirstTime"), 1);
    EXPECT_FALSE(Find("PrivacyConsent")->activeSelf());
    EXPECT_TRUE(engine::Consent::granted());
    EXPECT_EQ(engine::Consent::grantedKinds(), 7u);
    EXPECT_TRUE(engine::Analytics::IsInitialized()) << "consent with analytics on was settled";
    // An assertion that ends the test, because the next line dereferences the result.
    ASSERT_NE(Scheduled("daily"), nullptr) << "the repeating reminder";
    EXPECT_GT(Scheduled("daily")->repeatSeconds, 0);
    EXPECT_TRUE(Find("NotificationAlert/Dialog")->activeInHierarchy());
    EXPECT_FALSE(InGame());

    Press("NotificationAlert/Dialog/Card/Allow");
    EXPECT_EQ(Prefs::GetInt("Notif"), 1);
    EXPECT_TRUE(engine::LocalNotifications::consentGranted());
    ASSERT_NE(Scheduled("comeBack"), nullptr) << "the one-time reminder";
    EXPECT_EQ(Scheduled("comeBack")->badgeIncrement, 1);
    EXPECT_TRUE(InGame());
    EXPECT_NE(Find("LoadScene"), nullptr) << "kept across the load";
    EXPECT_EQ(Logged("show rating in 30s"), 0) << "no store here to rate in";
}

TEST_F(BootSceneTest, InTheAreaThePanelWaitsAndTheSwitchOffGrantsNoNotifications) {
    // Must be set before Start, which has already run the first boot frame when it returns.
    device.Set("region", "eea");
    Start();
    EXPECT_TRUE(Find("PrivacyConsent")->GetComponent<engine::Canvas>()->enabled()) << "the panel shows";
    // Asks for the key itself, since reading a missing number could not be told from a stored
    // default.
    EXPECT_FALSE(Prefs::HasKey("privacy"));
    EXPECT_FALSE(engine::Analytics::IsInitialized()) << "nothing starts before consent";
    // The question is asked meanwhile; answering it first shows the consent service's dialog.
    Press("NotificationAlert/Dialog/Card/Allow");
    EXPECT_EQ(Logged("privacy"), 1);
    EXPECT_TRUE(Find("ConsentDialog/Dialog")->activeInHierarchy());
    EXPECT_FALSE(InGame());
    Press("ConsentDialog/Dialog/Card/Close");
    EXPECT_FALSE(Find("ConsentDialog/Dialog")->activeInHierarchy());

    Press("PrivacyConsent/Card/Notifications");
    Press("PrivacyConsent/Card/Validate");
    // 7 without the notifications bit: 7 - 2 = 5.
    EXPECT_EQ(Prefs::GetInt("consents"), 5);
    EXPECT_EQ(engine::Consent::grantedKinds(), 5u);
    EXPECT_FALSE(engine::LocalNotifications::consentGranted()) << "the switch was off";
    Frames(1);
    EXPECT_TRUE(InGame());
}

// The same two answers in the other order: the panel is validated first, then the question is
// allowed. The answer is stored in Notif, but the grant follows the switch.
TEST_F(BootSceneTest, AnAllowAfterTheSwitchWasTurnedOffStillGrantsNothing) {
    device.Set("region", "unknown");
    Start();
    Press("PrivacyConsent/Card/Notifications");
    Press("PrivacyConsent/Card/Validate");
    Press("NotificationAlert/Dialog/Card/Allow");
    EXPECT_EQ(Prefs::GetInt("Notif"), 1);
    EXPECT_FALSE(engine::LocalNotifications::consentGranted());
    Frames(1);
    EXPECT_TRUE(InGame());
}

TEST_F(BootSceneTest, ALaterStartKeepsThePlayersChoiceAndLoadsTheGameOnce) {
    // Preferences as an earlier run would have left them. The 5 matters: a boot that settled
    // consent afresh would turn it into 7.
    Prefs::SetInt("Notif", 1);
    Prefs::SetInt("privacy", 1);
    Prefs::SetInt("isFirstTime", 1);
    Prefs::SetInt("consents", 5);
    Start();
    EXPECT_TRUE(InGame());
    // Keeps the scene's address to show that ten more frames do not replace it; the log count
    // below backs this up.
    const engine::Scene* game = engine.activeScene();
    Frames(10);
    EXPECT_EQ(engine.activeScene(), game) << "the second request of the same frame is the same load";
    EXPECT_EQ(Logged("connecting to php"), 1) << "one game scene asked the clock once";
    EXPECT_EQ(Prefs::GetInt("consents"), 5);
    EXPECT_FALSE(engine::LocalNotifications::consentGranted());
}

TEST_F(BootSceneTest, TheQuestionWaitsForTheRuntimeAndAPendingRetryLoadsNothingMore) {
    // The test keeps its own shared pointer so that it can flip the flag after handing the backend
    // over, which has to happen before the scene loads.
    auto runtime = std::make_shared<SlowRuntime>();
    engine::ServicesRuntime::SetBackend(runtime);
    device.Set("alert", "0");
    // Loads directly instead of through Start, so that the first check comes before any frame has
    // run.
    ASSERT_TRUE(engine.LoadScene(scenes::kBootScene));
    EXPECT_EQ(Logged("NotifAndroid"), 0) << "not asked before the runtime is ready";
    // At 1/60 s a frame this is 1 s of waiting; the later calls reach 2.5 s and then 5.5 s,
    // leaving time for the pending retry to come.
    Frames(60);
    EXPECT_EQ(Logged("NotifAndroid"), 0);
    // Ready before the retry comes: the next boot step asks, the answer loads the game, and the
    // retry still pending when it comes finds the game already on its way.
    runtime->ready = true;
    Frames(90);
    EXPECT_EQ(Prefs::GetInt("Notif"), 1);
    ASSERT_TRUE(InGame());
    const engine::Scene* game = engine.activeScene();
    Frames(180);
    EXPECT_EQ(engine.activeScene(), game);
    EXPECT_EQ(Logged("connecting to php"), 1);
}

TEST_F(BootSceneTest, NoAlertReturnedAsksAgainOnlyAtTheNextBootStep) {
    device.Set("alert", "none");
    Start();
    // With the frame in Start, eleven frames run and the count stays at two, so the question is
    // not repeated on each frame.
    Frames(10);
    EXPECT_EQ(Logged("NotifAndroid"), 2) << "once from the panel's consent, once from the first frame";
    EXPECT_FALSE(Prefs::HasKey("Notif"));
    EXPECT_FALSE(InGame());
}

} // namespace
