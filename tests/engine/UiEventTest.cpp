#include "engine/AudioRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Recorder : public Component, public PointerHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
    std::vector<std::string>* log_;

private:
    void Add(const char* what, const PointerEvent& e) {
        log_->push_back(gameObject().name() + "." + what + (e.pressed ? "@" + e.pressed->name() : ""));
    }
};

class UiEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        engine.RegisterScene("Ui", [](Scene&) { return true; });
        engine.LoadScene("Ui");
        scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    Scene& scene() { return *engine.activeScene(); }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& canvas = scene().CreateObject(name);
        canvas.transform().SetSizeDelta({1080, 1920});
        canvas.transform().SetAnchoredPosition({540, 960});
        canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return canvas;
    }
    // A widget placed by its lower-left corner inside its parent's rectangle.
    GameObject& Widget(GameObject& parent, const std::string& name, Vector2 corner, Vector2 size,
                       bool withImage = true) {
        GameObject& w = parent.AddChild(name);
        w.transform().SetAnchors({0, 0}, {0, 0});
        w.transform().SetPivot({0, 0});
        w.transform().SetSizeDelta(size);
        w.transform().SetAnchoredPosition(corner);
        if (withImage) {
            w.AddComponent<Image>();
        }
        return w;
    }
    void Tap(Vector2 down, Vector2 up) {
        engine.input().PointerDown(down);
        engine.Step(0.016f);
        engine.input().PointerUp(up);
        engine.Step(0.016f);
    }
    std::string NameAt(Vector2 p) {
        GameObject* hit = EventSystem::HitTest(p);
        return hit ? hit->name() : "none";
    }

    Engine engine;
};

TEST_F(UiEventTest, HitTestPicksTheTopMostActiveRaycastTarget) {
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& panel = Widget(low, "Panel", {0, 0}, {1080, 1920});
    GameObject& first = Widget(panel, "First", {100, 100}, {200, 200});
    Widget(panel, "Second", {150, 150}, {200, 200}); // later sibling: on top of First
    Widget(first, "Deep", {50, 50}, {20, 20});       // child of First, under Second
    GameObject& label = Widget(panel, "Label", {500, 500}, {100, 100}, false);
    label.AddComponent<Text>().raycastTarget = false;
    GameObject& hidden = Widget(panel, "Hidden", {500, 500}, {100, 100});
    hidden.SetActive(false);
    GameObject& off = Widget(panel, "Off", {500, 500}, {100, 100});
    off.GetComponent<Image>()->SetEnabled(false);

    GameObject& high = MakeCanvas("High", 5);
    Widget(high, "Popup", {800, 800}, {100, 100});
    // Added after High but sorted below it.
    GameObject& middle = MakeCanvas("Middle", 2);
    Widget(middle, "Under", {800, 800}, {100, 100});

    struct Case {
        Vector2 point;
        const char* expected;
    } cases[] = {
        {{120, 120}, "First"},  {{200, 200}, "Second"},
        {{155, 155}, "Second"},                        // Deep covers 150..170 but Second is drawn later
        {{360, 360}, "Panel"},  {{550, 550}, "Panel"}, // not the text, the inactive or the disabled image
        {{850, 850}, "Popup"},  {{-10, 10}, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameAt(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    high.SetActive(false);
    EXPECT_EQ(NameAt({850, 850}), "Under");
}

TEST_F(UiEventTest, HitTestFollowsScaleAndDeeperChildrenOnTop) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& button = Widget(canvas, "Button", {100, 100}, {100, 100});
    GameObject& icon = Widget(button, "Icon", {10, 10}, {30, 30});
    EXPECT_EQ(NameAt({120, 120}), "Icon");
    EXPECT_EQ(NameAt({190, 190}), "Button");
    button.transform().SetLocalScale({2, 2, 1}); // grows from its lower-left pivot
    EXPECT_EQ(NameAt({290, 290}), "Button");
    EXPECT_EQ(NameAt({150, 150}), "Icon");
    (void)icon;
}

TEST_F(UiEventTest, PointerDownAndUpReachTheFirstHandlerUpTheParents) {
    std::vector<std::string> log;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& row = Widget(canvas, "Row", {0, 0}, {1080, 300});
    row.AddComponent<Recorder>(&log);
    GameObject& buy = Widget(row, "Buy", {800, 50}, {200, 200});
    buy.AddComponent<Recorder>(&log);
    buy.AddComponent<Recorder>(&log); // every handler on that object hears it
    Widget(buy, "Icon", {10, 10}, {50, 50});

    Tap({820, 70}, {820, 70}); // on the icon: no handler there, so its parent Buy
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Icon", "Buy.down@Icon", "Buy.up@Icon", "Buy.up@Icon",
                                             "Buy.click@Icon", "Buy.click@Icon"}));
    log.clear();
    Tap({900, 150}, {100, 100}); // released off the button: up, no click
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Buy", "Buy.down@Buy", "Buy.up@Buy", "Buy.up@Buy"}));
    log.clear();
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Row.down@Row", "Row.up@Row", "Row.click@Row"}));
}

TEST_F(UiEventTest, HandlerHearsTheReleaseEvenWhenThePointerLeft) {
    std::vector<std::string> log;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& hold = Widget(canvas, "Hold", {100, 100}, {100, 100});
    hold.AddComponent<Recorder>(&log);
    engine.input().PointerDown({150, 150});
    engine.Step(0.016f);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    engine.input().PointerMove({600, 600});
    engine.Step(0.016f);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    engine.input().PointerUp({600, 600});
    engine.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"Hold.down@Hold", "Hold.up@Hold"}));
}

// Every click, by touch or from code, sounds the engine's click; a press that clicks nothing is silent.
TEST_F(UiEventTest, ClickOnlyWhenReleasedOverTheSameInteractableButton) {
    AudioClip click;
    click.samples.assign(100, 0.5f);
    Audio::Register("click", click);
    Button::SetClickSound(engine, "click");
    AudioRecording sounds;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& a = Widget(canvas, "A", {100, 100}, {100, 100});
    GameObject& b = Widget(canvas, "B", {300, 100}, {100, 100});
    Widget(a, "Label", {10, 10}, {80, 40});
    int clicksA = 0, clicksB = 0;
    auto& buttonA = a.AddComponent<Button>();
    buttonA.onClick.AddListener([&] { ++clicksA; });
    b.AddComponent<Button>().onClick.AddListener([&] { ++clicksB; });

    Tap({150, 150}, {160, 160});
    EXPECT_EQ(clicksA, 1);
    Tap({120, 120}, {150, 150}); // pressed on the label: the button above it is clicked
    EXPECT_EQ(clicksA, 2);
    Tap({150, 150}, {350, 150}); // released over another button
    Tap({350, 150}, {700, 700}); // released over nothing
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(clicksB, 0);

    engine.input().PointerDown({150, 150});
    engine.Step(0.016f);
    EXPECT_TRUE(buttonA.pressed());
    buttonA.interactable = false; // turned off while held
    engine.input().PointerUp({150, 150});
    engine.Step(0.016f);
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_EQ(clicksA, 2);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicksA, 2);
    EXPECT_FALSE(buttonA.Press());
    buttonA.interactable = true;
    EXPECT_TRUE(buttonA.Press());
    EXPECT_EQ(clicksA, 3);
    a.SetActive(false);
    EXPECT_FALSE(buttonA.Press());
    EXPECT_EQ(sounds.recorder().sounds().size(), 3u);
}

TEST_F(UiEventTest, AHandlerDestroyingItsButtonOnReleaseIsSafe) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& popup = Widget(canvas, "Popup", {100, 100}, {100, 100});
    int clicks = 0;
    popup.AddComponent<Button>().onClick.AddListener([&] {
        ++clicks;
        Destroy(popup);
    });
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas.Find("Popup"), nullptr);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, InstantiatedButtonTintsItsOwnImage) {
    auto templ = GameObject::CreateTemplate("Row");
    templ->transform().MakeRect();
    GameObject& buy = templ->AddChild("Buy");
    auto& image = buy.AddComponent<Image>();
    auto& button = templ->AddComponent<Button>();
    button.targetGraphic = &image;

    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& copy = Instantiate(*templ, &canvas.transform());
    auto* copied = copy.GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->targetGraphic, copy.Find("Buy")->GetComponent<Image>());
    EXPECT_EQ(button.targetGraphic, &image);
}

TEST_F(UiEventTest, OnlyOneEventSystemSendsEachPress) {
    scene().CreateObject("Second").AddComponent<EventSystem>();
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Widget(canvas, "A", {100, 100}, {100, 100}).AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
    scene().FindByName("EventSystem")->SetActive(false);
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 2) << "the second one takes over";
}

TEST_F(UiEventTest, HorizontalLayoutPlacesChildrenFromTheLeftInset) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& row = Widget(canvas, "Row", {100, 100}, {400, 100}, false);
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.paddingLeft = 23;
    layout.spacing = 10;
    GameObject& icon = Widget(row, "Icon", {0, 0}, {50, 40});
    GameObject& gone = Widget(row, "Gone", {0, 0}, {70, 40});
    GameObject& price = Widget(row, "Price", {0, 0}, {120, 60});
    gone.SetActive(false);
    engine.Step(0.016f);
    ScreenRect r1 = ScreenRectOf(icon.transform());
    ScreenRect r2 = ScreenRectOf(price.transform());
    EXPECT_FLOAT_EQ(r1.min.x, 123);
    EXPECT_FLOAT_EQ(r1.min.y, 130); // centred in the row's height
    EXPECT_FLOAT_EQ(r2.min.x, 123 + 50 + 10);
    EXPECT_FLOAT_EQ(r2.max.y, 180);
    layout.paddingLeft = 75;
    engine.Step(0.016f);
    EXPECT_FLOAT_EQ(ScreenRectOf(icon.transform()).min.x, 175);
}

} // namespace
