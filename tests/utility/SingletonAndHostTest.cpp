/*
 * Checks who answers for a singleton, which object hosts coroutines, and when delayed actions run.
 * Singletons register as they wake, so creation order decides which one is returned. The coroutine
 * host is created on first request and belongs to the active scene, so a scene load ends it
 * together with the tweens it runs. Delayed actions hang on the component given to them and are
 * lost when it is disabled.
 */
#include "UtilityTestScene.h"

#include "utility/CoroutineInstance.h"
#include "utility/ExtMono.h"
#include "utility/MonoSingleton.h"
#include "utility/Pellam.h"

using namespace engine;
using PellamUtilities::Pellam;

namespace {

class Manager : public MonoSingleton<Manager> {
public:
    // Counts the Init calls, so that both a missing and a repeated one show up.
    int inits = 0;
    bool startedBeforeInit = false;

protected:
    void Init() override { ++inits; }
};

namespace shop {
// Sits in a namespace of its own to show that the logged name is the bare type name, "Wallet".
class Wallet : public MonoSingleton<Wallet> {};
} // namespace shop

// Reads the singleton on its first frame, placed before the singleton in the scene.
class Reader : public Component {
public:
    // Stays at -1 if Start never ran or found no instance, which differs from finding one with
    // zero inits.
    int initsSeen = -1;
    void Start() override {
        if (Manager* m = Manager::Instance()) {
            initsSeen = m->inits;
        }
    }
};

class SingletonTest : public UtilityScene {
protected:
    void SetUp() override {
        // Creation order matters here: the reader comes before both managers, and the second
        // manager wakes last. The pointers are borrowed; the scene owns the components.
        extraBuild = [this](Scene& s) {
            reader = &s.CreateObject("Reader").AddComponent<Reader>();
            first = &s.CreateObject("First").AddComponent<Manager>();
            second = &s.CreateObject("Second").AddComponent<Manager>();
        };
        UtilityScene::SetUp();
    }
    Reader* reader = nullptr;
    Manager* first = nullptr;
    Manager* second = nullptr;
};

TEST_F(SingletonTest, LastToWakeWinsAndEveryInitRunsBeforeAnyFirstFrame) {
    EXPECT_EQ(Manager::Instance(), second);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 1);
    EXPECT_EQ(reader->initsSeen, 1) << "a first frame earlier in the scene saw Init already done";
    EXPECT_FALSE(first->IsDestroyed()) << "the replaced instance stays alive";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SingletonTest, MissingOrDestroyedInstanceLogsTypeNameAndReturnsNull) {
    EXPECT_EQ(shop::Wallet::Instance(), nullptr);
    engine.Destroy(second->gameObject());
    // The first manager is still alive, yet it does not take over again: once replaced, it is not
    // returned.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Wallet is NULL", "Manager is NULL"}));
}

TEST_F(SingletonTest, InstanceMadeLaterInTheSceneReplacesTheRegisteredOne) {
    Manager& late = Object("Target").AddComponent<Manager>();
    // No frame has run since the component was added, so registering and Init both happened inside
    // AddComponent.
    EXPECT_EQ(Manager::Instance(), &late);
    EXPECT_EQ(late.inits, 1);
}

class HostTest : public UtilityScene {
protected:
    int CountHosts() {
        int n = 0;
        Scene& s = *engine.activeScene();
        for (std::size_t i = 0; i < s.rootCount(); ++i) {
            // A destroyed root can still be in the list, so it is skipped before the names are
            // compared.
            if (!s.root(i).IsDestroyed() && s.root(i).name() == "Coroutine Manager") {
                ++n;
            }
        }
        return n;
    }
};

TEST_F(HostTest, MadeOnceHiddenInTheActiveSceneAndAgainAfterReload) {
    EXPECT_EQ(CountHosts(), 0);
    CoroutineInstance* host = CoroutineInstance::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(CoroutineInstance::Instance(), host);
    EXPECT_EQ(CountHosts(), 1);
    EXPECT_EQ(host->gameObject().name(), "Coroutine Manager");
    EXPECT_TRUE(host->gameObject().hideInHierarchy());
    EXPECT_EQ(host->gameObject().scene(), engine.activeScene()) << "not kept across scene loads";

    // Called outside a frame, the load takes effect at once; the checks below run without a step
    // in between.
    engine.LoadScene("Other");
    EXPECT_EQ(CountHosts(), 0);
    CoroutineInstance* again = CoroutineInstance::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CountHosts(), 1);
    EXPECT_EQ(again->gameObject().scene(), engine.activeScene());
}

TEST_F(HostTest, SceneUnloadEndsRunningTweensWithoutCompletion) {
    int completed = 0;
    float lastValue = -1;
    Pellam::Interp([&](float v) { lastValue = v; }, 0, 1, 1, 0, [&] { ++completed; });
    Pellam::LocalPosition(Target(), Vector3{8, 0, 0}, 1, 0, [&] { ++completed; });
    Frames(2);
    engine.LoadScene("Other");
    // 20 frames are 2.5 s, well past the duration of 1 s, so a tween that had survived would have
    // completed.
    Frames(20);
    EXPECT_EQ(completed, 0);
    // One step inside the call and two frames make three steps of 0.125 s: 3 / 8 = 0.375.
    EXPECT_EQ(lastValue, 0.375f) << "stopped where it was";
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

TEST_F(HostTest, SceneLoadRequestedFromACompletionCallbackIsSafe) {
    int completed = 0;
    Pellam::Interp([](float) {}, 0, 1, 0.25f, 0,
                   [&] {
                       ++completed;
                       engine.LoadScene("Other");
                   });
    // Ends on the same frame as the tween above but after it, so it would lose its callback if the
    // load cut the frame short.
    Pellam::Interp([](float) {}, 0, 1, 0.25f, 0, [&] { ++completed; });
    Frames(5);
    EXPECT_EQ(completed, 2) << "both end on the same frame, before the load at its end";
    EXPECT_EQ(engine.activeScene()->name(), "Other");
}

class InvokeTest : public UtilityScene {
protected:
    void SetUp() override {
        // A plain component is enough, since Invoke needs it just as the owner of the wait.
        extraBuild = [this](Scene& s) { runner = &s.CreateObject("Runner").AddComponent<Component>(); };
        UtilityScene::SetUp();
    }
    Component* runner = nullptr;
};

TEST_F(InvokeTest, TimeZeroRunsOnTheNextFrameNeverInsideTheCall) {
    int runs = 0;
    ExtMono::Invoke(
        *runner, [&] { ++runs; }, 0);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_EQ(runs, 1) << "once only";
}

TEST_F(InvokeTest, WaitsScaledTimeAndIsDroppedWithItsRunner) {
    int runs = 0;
    ExtMono::Invoke(
        *runner, [&] { ++runs; }, 0.5f);
    // 3 x 0.125 = 0.375 s is still short of 0.5 s; the fourth frame reaches it.
    Frames(3);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1) << "four frames of 1/8 s";

    Time::SetTimeScale(0);
    ExtMono::Invoke(
        *runner, [&] { ++runs; }, 0.25f);
    Frames(10);
    EXPECT_EQ(runs, 1) << "no scaled time passes";
    // Time has to flow again before the runner is disabled, or the action would stay away merely
    // because the clock stood still. The scale is also static state that later tests would see.
    Time::SetTimeScale(1);

    runner->gameObject().SetActive(false);
    runner->gameObject().SetActive(true);
    // 1.25 s, far more than the 0.25 s the action was waiting for.
    Frames(10);
    EXPECT_EQ(runs, 1) << "disabling the runner dropped the pending action";
}

} // namespace
