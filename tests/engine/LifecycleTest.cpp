#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders and outliving each engine, so SetUp has to empty it before a test.
std::vector<std::string> g_events;

// Prefixes each call with its id, which a clone carries over, so a copy logs under the same name
// as its template.
class Recorder : public Component {
public:
    explicit Recorder(std::string id = "") : id_(std::move(id)) {}
    void Awake() override { g_events.push_back(id_ + ".Awake"); }
    void OnEnable() override { g_events.push_back(id_ + ".OnEnable"); }
    void Start() override { g_events.push_back(id_ + ".Start"); }
    void Update() override { g_events.push_back(id_ + ".Update"); }
    void OnDisable() override { g_events.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id_ + ".OnDestroy"); }
    std::string id_;
};

// Holds a reference inside its own object tree, to check that copies point at their own child.
class Holder : public Component {
public:
    GameObject* child = nullptr;
    // The copied pointer still refers to the original's child until Remap exchanges it for the
    // matching child of the copy.
    void OnCloned(const CloneMap& map) override { child = map.Remap(child); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        Log::SetEcho(false);
        Log::Clear();
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Load(Engine::SceneBuilder builder) {
        engine.RegisterScene("Test", std::move(builder));
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    std::size_t Count(const std::string& event) const {
        return static_cast<std::size_t>(std::count(g_events.begin(), g_events.end(), event));
    }
    // An event that is missing gets the list's size and so counts as later than all others. A
    // check that Start comes before Update thus fails when Start is missing, but needs a separate
    // count to notice a missing Update.
    std::size_t IndexOf(const std::string& event) const {
        auto it = std::find(g_events.begin(), g_events.end(), event);
        return static_cast<std::size_t>(it - g_events.begin());
    }
    Engine engine;
};

TEST_F(EngineTest, EveryComponentWakesBeforeAnyFirstFrame) {
    Load([](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.AddComponent<Recorder>("a1");
        a.AddComponent<Recorder>("a2");
        GameObject& b = s.CreateObject("B", &a);
        b.AddComponent<Recorder>("b");
        s.CreateObject("C").AddComponent<Recorder>("c");
        return true;
    });
    // Loading wakes; no first frame yet.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable",
                                                  "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
    g_events.clear();
    engine.Step(1 / 60.0f);
    // Every first frame comes before the first per-frame call.
    for (const char* id : {"a1", "a2", "b", "c"}) {
        EXPECT_LT(IndexOf(std::string(id) + ".Start"), IndexOf("a1.Update")) << id;
    }
    EXPECT_EQ(Count("a1.Update"), 1u);
}

TEST_F(EngineTest, ComponentAddedToRunningSceneWakesAtOnceAndStartsNextFrame) {
    Load([](Scene& s) {
        s.CreateObject("A");
        return true;
    });
    engine.Step(0.016f);
    GameObject* a = engine.activeScene()->FindByName("A");
    a->AddComponent<Recorder>("late");
    // Awake and OnEnable have already run inside AddComponent; Start waits for the next Step,
    // where it comes just before the first Update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine.Step(0.016f);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(EngineTest, DisabledComponentsAndInactiveObjectsGetNoFrames) {
    Recorder* disabled = nullptr;
    Load([&](Scene& s) {
        disabled = &s.CreateObject("A").AddComponent<Recorder>("off");
        // Switched off while the scene is still being built, before anything wakes. A disabled
        // component on an active object still gets Awake, but an inactive object's components get
        // nothing.
        disabled->SetEnabled(false);
        GameObject& hidden = s.CreateObject("Hidden");
        hidden.AddComponent<Recorder>("hidden");
        hidden.SetActive(false);
        return true;
    });
    engine.Step(0.016f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"off.Awake"}));
    // An inactive object's components wake the first time it becomes active.
    engine.activeScene()->FindByPath("Hidden")->SetActive(true);
    disabled->SetEnabled(true);
    engine.Step(0.016f);
    EXPECT_EQ(Count("hidden.Awake"), 1u);
    // Awake ran at load, and enabling the component now brings the Start it had missed.
    EXPECT_EQ(Count("off.Start"), 1u);
    EXPECT_EQ(Count("hidden.Update"), 1u);
    EXPECT_EQ(Count("off.Update"), 1u);
}

TEST_F(EngineTest, InstantiateCopiesComponentsAndRemapsInnerReferences) {
    GameObject* templ = nullptr;
    Load([&](Scene& s) {
        auto t = GameObject::CreateTemplate("Bill");
        GameObject& inner = t->AddChild("Text");
        // Points into the template's own tree, which is what the copy has to replace.
        t->AddComponent<Holder>().child = &inner;
        t->AddComponent<Recorder>("copy");
        templ = &s.AddTemplate(std::move(t));
        s.CreateObject("Parent");
        return true;
    });
    EXPECT_TRUE(g_events.empty()) << "templates never wake";
    Transform& parent = engine.activeScene()->FindByName("Parent")->transform();
    GameObject& copy = Instantiate(*templ, Vector3{1, 2, 3}, Quaternion::Identity(), &parent);
    EXPECT_EQ(copy.parent(), &parent.gameObject());
    EXPECT_EQ(copy.transform().position(), (Vector3{1, 2, 3}));
    ASSERT_NE(copy.GetComponent<Holder>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Holder>()->child, &copy.child(0));
    // Cloning must leave the template's reference on the template's own child.
    EXPECT_EQ(templ->GetComponent<Holder>()->child, &templ->child(0));
    EXPECT_EQ(g_events, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(EngineTest, DestroyRunsHandlersAtOnceAndFreesAtEndOfFrame) {
    Load([](Scene& s) {
        GameObject& a = s.CreateObject("A");
        a.AddComponent<Recorder>("a");
        s.CreateObject("Child", &a).AddComponent<Recorder>("child");
        return true;
    });
    engine.Step(0.016f);
    GameObject* a = engine.activeScene()->FindByName("A");
    // Taken before Destroy, because it must report the object as gone straight afterwards, even
    // though the memory is freed only at the end of the frame.
    WeakRef<GameObject> ref(a);
    g_events.clear();
    Destroy(*a);
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(Count("a.OnDestroy"), 1u);
    EXPECT_EQ(Count("child.OnDestroy"), 1u);
    // The object leaves the scene's roots at once as well, so the following frame no longer
    // updates it.
    EXPECT_EQ(engine.activeScene()->rootCount(), 0u);
    engine.Step(0.016f);
    EXPECT_EQ(Count("a.Update"), 0u);
}

TEST_F(EngineTest, DelayedDestroyWaitsScaledTime) {
    Load([](Scene& s) {
        s.CreateObject("A").AddComponent<Recorder>("a");
        return true;
    });
    GameObject* a = engine.activeScene()->FindByName("A");
    Destroy(*a, 0.5f);
    // 0.5 s is 30 frames of 1/60 s: after 29 the object must still be there, and the 30th removes
    // it.
    for (int i = 0; i < 29; ++i) {
        engine.Step(1 / 60.0f);
    }
    EXPECT_EQ(Count("a.OnDestroy"), 0u);
    engine.Step(1 / 60.0f);
    EXPECT_EQ(Count("a.OnDestroy"), 1u);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneLoads) {
    engine.RegisterScene("Other", [](Scene& s) {
        s.CreateObject("Fresh");
        return true;
    });
    Load([](Scene& s) {
        s.CreateObject("Keeper").AddComponent<Recorder>("keep");
        s.CreateObject("Gone").AddComponent<Recorder>("gone");
        return true;
    });
    DontDestroyOnLoad(*engine.activeScene()->FindByName("Keeper"));
    // Called from outside a frame, this replaces the scene immediately; the checks that follow
    // need no Step.
    engine.LoadScene("Other");
    EXPECT_EQ(Count("gone.OnDestroy"), 1u);
    EXPECT_EQ(Count("keep.OnDestroy"), 0u);
    EXPECT_EQ(engine.activeScene()->name(), "Other");
    g_events.clear();
    engine.Step(0.016f);
    // The kept object is no longer in the active scene but still gets its frames.
    EXPECT_EQ(Count("keep.Update"), 1u);
}

TEST_F(EngineTest, BrokenSceneBuilderLeavesNoScene) {
    engine.RegisterScene("Broken", [](Scene& s) {
        s.CreateObject("Half").AddComponent<Recorder>("half");
        return false;
    });
    // True only means that the name is registered. A builder that returns false shows up in
    // sceneReady, and the objects it had made never wake.
    EXPECT_TRUE(engine.LoadScene("Broken"));
    EXPECT_FALSE(engine.sceneReady());
    EXPECT_EQ(Count("half.Awake"), 0u);
    EXPECT_FALSE(engine.LoadScene("Missing"));
}

TEST_F(EngineTest, PauseReachesActiveEnabledComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    Pausable* p = nullptr;
    Load([&](Scene& s) {
        p = &s.CreateObject("A").AddComponent<Pausable>();
        return true;
    });
    // The hook runs inside the call, so no Step is needed.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false}));
}

TEST_F(EngineTest, AReturnKnowsHowLongTheAppWasInTheBackgroundByTheMonotonicClock) {
    struct Clock : MonotonicClockBackend {
        double now = 1000;
        double Seconds() override { return now; }
    };
    auto clock = std::make_shared<Clock>();
    auto previous = MonotonicClock::SetBackend(clock);
    struct Returns : Component {
        std::vector<double> away;
        void OnApplicationPause(bool p) override {
            if (!p) {
                away.push_back(Application::backgroundSeconds());
            }
        }
    };
    Returns* r = nullptr;
    Load([&](Scene& s) {
        r = &s.CreateObject("A").AddComponent<Returns>();
        return true;
    });
    EXPECT_EQ(engine.lastBackgroundSeconds(), 0) << "before the first return";
    engine.SetApplicationPaused(true);
    clock->now += 3600.25;
    engine.SetApplicationPaused(true); // told twice: the trip began the first time
    clock->now += 1;
    engine.SetApplicationPaused(false);
    engine.Step(1); // the frame clock plays no part
    engine.SetApplicationPaused(true);
    clock->now += 0.3;
    engine.SetApplicationPaused(false);
    engine.SetApplicationPaused(false); // no trip: the last one stays
    MonotonicClock::SetBackend(previous);
    ASSERT_EQ(r->away.size(), 3u);
    EXPECT_EQ(r->away[0], 3601.25);
    EXPECT_NEAR(r->away[1], 0.3, 1e-9);
    EXPECT_EQ(r->away[2], r->away[1]);
}

TEST_F(EngineTest, FindsByNamePathAndTag) {
    Load([](Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        GameObject& button = s.CreateObject("Button", &canvas);
        button.SetTag("MenuButton");
        GameObject& off = s.CreateObject("Off", &canvas);
        // Two objects carry the tag, but the search returns one because it skips inactive objects.
        // A path does find an inactive object.
        off.SetTag("MenuButton");
        off.SetActive(false);
        return true;
    });
    Scene& s = *engine.activeScene();
    EXPECT_EQ(s.FindByName("Button"), s.FindByPath("Canvas/Button"));
    EXPECT_EQ(s.FindByName("Off"), nullptr) << "find by name sees active objects only";
    EXPECT_NE(s.FindByPath("Canvas/Off"), nullptr);
    EXPECT_EQ(s.FindAllByTag("MenuButton").size(), 1u);
    EXPECT_EQ(s.FindByPath("Canvas/Nope"), nullptr);
}

} // namespace

namespace {

// Overrides a single hook, to show that a component without Start or Update still gets its
// LateUpdate each frame.
class LateOnly : public Component {
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};

TEST_F(EngineTest, OnlyDeclaredHooksRunAndEmptyObjectsAreFreed) {
    LateOnly* late = nullptr;
    Load([&](Scene& s) {
        late = &s.CreateObject("A").AddComponent<LateOnly>();
        s.CreateObject("Empty");
        return true;
    });
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(late->late, 2);
    // An object with no components is still freed at the end of the frame it was destroyed in.
    WeakRef<GameObject> empty(engine.activeScene()->FindByName("Empty"));
    Destroy(*empty.Get());
    engine.Step(0.016f);
    // Only "A" is left.
    EXPECT_EQ(engine.activeScene()->rootCount(), 1u);
}

// A boot object that keeps itself across loads and asks for the next scene as it wakes.
class Booter : public Component {
public:
    void Awake() override {
        g_events.push_back("boot.Awake");
        // Keeping itself takes this object out of the scene while the engine is still going
        // through the roots to wake them, which must not make it skip the next root.
        DontDestroyOnLoad(gameObject());
        SceneManager::LoadScene("Next");
        SceneManager::LoadScene("Next");
    }
};

TEST_F(EngineTest, ARootThatKeepsItselfWhileWakingLetsTheNextRootWakeAndItsLoadWaitsForTheFrame) {
    int builds = 0;
    engine.RegisterScene("Next", [&](Scene& s) {
        // Counts how often the scene is built, which tells a merged request from a scene loaded
        // twice.
        ++builds;
        s.CreateObject("Fresh").AddComponent<Recorder>("fresh");
        return true;
    });
    Load([](Scene& s) {
        s.CreateObject("Boot").AddComponent<Booter>();
        s.CreateObject("Panel").AddComponent<Recorder>("panel");
        return true;
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"boot.Awake", "panel.Awake", "panel.OnEnable"}));
    EXPECT_EQ(engine.activeScene()->name(), "Test") << "no scene goes while another wakes";
    // The load asked for in Awake happens in this frame: "Panel" goes with the old scene, while
    // "Boot" stays in the persistent one.
    engine.Step(0.016f);
    EXPECT_EQ(builds, 1) << "two requests, one load";
    EXPECT_EQ(engine.activeScene()->name(), "Next");
    EXPECT_NE(engine.persistentScene().FindByName("Boot"), nullptr);
    EXPECT_EQ(Count("panel.OnDestroy"), 1u);
}

} // namespace
