#include "engine/AudioRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down the pointer events its object receives. The list belongs to the test, so several
// recorders can share one and show the order of events between objects.
class Recorder : public Component, public PointerHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Add("click", e); }
    std::vector<std::string>* log_;

private:
    void Add(const char* what, const PointerEvent& e) {
        // The name before the dot is the object that heard the event, the one after the @ is the
        // object under the press: "Buy.down@Icon" is a press on Icon heard by Buy.
        log_->push_back(gameObject().name() + "." + what + (e.pressed ? "@" + e.pressed->name() : ""));
    }
};

class DragRecorder : public Component, public DragHandler {
public:
    explicit DragRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnBeginDrag(const PointerEvent&) override { log_->push_back(gameObject().name() + ".begin"); }
    void OnDrag(const PointerEvent& e) override {
        // The cast drops the fraction, so the tests move by whole pixels: from 215 to 240 logs
        // "drag 25".
        log_->push_back(gameObject().name() + ".drag " + std::to_string(static_cast<int>(e.delta.y)));
    }
    void OnEndDrag(const PointerEvent&) override { log_->push_back(gameObject().name() + ".end"); }
    std::vector<std::string>* log_;
};

class UiEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // The scene has to be registered before it is loaded, and loaded before scene() is used,
        // which dereferences the active scene.
        engine.RegisterScene("Ui", [](Scene&) { return true; });
        engine.LoadScene("Ui");
        scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    Scene& scene() { return *engine.activeScene(); }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& canvas = scene().CreateObject(name);
        canvas.transform().SetSizeDelta({1080, 1920});
        // Centred on (540, 960) with a size of 1080 x 1920, the canvas has its lower-left corner
        // at (0, 0), so positions of widgets directly under it are also screen points.
        canvas.transform().SetAnchoredPosition({540, 960});
        canvas.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return canvas;
    }
    // A widget placed by its lower-left corner inside its parent's rectangle.
    GameObject& Widget(GameObject& parent, const std::string& name, Vector2 corner, Vector2 size,
                       bool withImage = true) {
        GameObject& w = parent.AddChild(name);
        // With both anchors on one point the size delta is the size itself, and with the pivot at
        // (0, 0) the anchored position is the lower-left corner.
        w.transform().SetAnchors({0, 0}, {0, 0});
        w.transform().SetPivot({0, 0});
        w.transform().SetSizeDelta(size);
        w.transform().SetAnchoredPosition(corner);
        if (withImage) {
            w.AddComponent<Image>();
        }
        return w;
    }
    // Down at `from`, then one frame at each point of `path`, then up at the last one.
    void Drag(Vector2 from, std::initializer_list<Vector2> path) {
        engine.input().PointerDown(from);
        engine.Step(0.016f);
        // An empty path releases at the starting point.
        Vector2 last = from;
        for (Vector2 p : path) {
            engine.input().PointerMove(p);
            engine.Step(0.016f);
            last = p;
        }
        engine.input().PointerUp(last);
        engine.Step(0.016f);
    }
    // There is no move between the two points, so a tap with different points is a press on one
    // place and a release on another, one frame apart.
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

    // First covers 100..300 and Second 150..350 both ways, so (120, 120) is in First alone, (200,
    // 200) is in both, and (360, 360) is past both and lands on Panel.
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
    // Switching the canvas off takes its children out of the hit test too, so the widget on the
    // canvas next in sorting order is found.
    high.SetActive(false);
    EXPECT_EQ(NameAt({850, 850}), "Under");
}

TEST_F(UiEventTest, HitTestFollowsScaleAndDeeperChildrenOnTop) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& button = Widget(canvas, "Button", {100, 100}, {100, 100});
    GameObject& icon = Widget(button, "Icon", {10, 10}, {30, 30});
    EXPECT_EQ(NameAt({120, 120}), "Icon");
    EXPECT_EQ(NameAt({190, 190}), "Button");
    // Icon covers 110..140 before the change and 120..180 after it, and Button grows from 100..200
    // to 100..300. So (150, 150) moves from Button to Icon, and (290, 290) comes inside.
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

    // Both recorders on Buy get one event before either gets the next, which is why the log comes
    // in pairs. Row is a handler as well but hears nothing, since the search stops at the first
    // object that has one.
    Tap({820, 70}, {820, 70}); // on the icon: no handler there, so its parent Buy
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Icon", "Buy.down@Icon", "Buy.up@Icon", "Buy.up@Icon",
                                             "Buy.click@Icon", "Buy.click@Icon"}));
    log.clear();
    // Icon ends at (860, 110), so this press is on Buy itself. The release is over Row, yet the up
    // still goes to Buy, where the press began.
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
    // The canvas has no image of its own, so away from Hold there is nothing to hit and the
    // pointer no longer counts as over the UI.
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
    // Created before the first tap, so that the count at the end covers the whole test.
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
    // The press and the release have to be on the same button: neither A, where this press starts,
    // nor B, where it ends, is clicked.
    Tap({150, 150}, {350, 150}); // released over another button
    Tap({350, 150}, {700, 700}); // released over nothing
    EXPECT_EQ(clicksA, 2);
    EXPECT_EQ(clicksB, 0);

    // Done by hand instead of with Tap, because the button has to change between the press and the
    // release.
    engine.input().PointerDown({150, 150});
    engine.Step(0.016f);
    EXPECT_TRUE(buttonA.pressed());
    buttonA.interactable = false; // turned off while held
    engine.input().PointerUp({150, 150});
    engine.Step(0.016f);
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_EQ(clicksA, 2);
    // Here the button is off from the start, so the press is refused as well as the release.
    // Press() from code obeys the same switch and reports the refusal by returning false.
    Tap({150, 150}, {150, 150});
    EXPECT_EQ(clicksA, 2);
    EXPECT_FALSE(buttonA.Press());
    buttonA.interactable = true;
    EXPECT_TRUE(buttonA.Press());
    EXPECT_EQ(clicksA, 3);
    // The button is interactable again at this point, so it is the inactive object alone that
    // makes Press() return false.
    a.SetActive(false);
    EXPECT_FALSE(buttonA.Press());
    // Two taps on A and one Press() from code make three clicks and three sounds; the refused and
    // misplaced presses add none.
    EXPECT_EQ(sounds.recorder().sounds().size(), 3u);
}

// What the game's pointer reads on each frame of a touch: began, held, ended.
std::string GameSees() {
    return std::string(Input::PointerBegan() ? "b" : "-") + (Input::PointerHeld() ? "h" : "-") +
           (Input::PointerEnded() ? "e" : "-") + std::to_string(Input::touchCount());
}

TEST_F(UiEventTest, ATouchBegunOnAClaimingPanelReachesTheUiAndNeverTheGame) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = Widget(canvas, "Panel", {100, 100}, {400, 400});
    auto& claim = panel.AddComponent<ClaimsTouches>();
    GameObject& inner = Widget(panel, "Inner", {50, 50}, {100, 100});
    int clicks = 0;
    inner.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Widget(canvas, "Beside", {700, 100}, {100, 100}); // a widget that claims nothing

    struct Case {
        const char* what;
        Vector2 down, up;
        bool claimOn;
        std::vector<std::string> gameSees;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"a tap on the panel's button", {200, 200}, {200, 200}, true, {"---0", "---0"}, 1},
        {"a swipe from the panel out over the stage", {300, 300}, {900, 1500}, true, {"---0", "---0"}, 0},
        {"a tap beside the panel", {750, 150}, {750, 150}, true, {"bh-1", "--e1"}, 0},
        {"a swipe from the stage onto the panel", {800, 1500}, {200, 200}, true, {"bh-1", "--e1"}, 0},
        {"a tap on the panel once it claims nothing", {200, 200}, {200, 200}, false, {"bh-1", "--e1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        claim.SetEnabled(c.claimOn);
        clicks = 0;
        engine.input().PointerDown(c.down);
        engine.Step(0.016f);
        std::vector<std::string> seen{GameSees()};
        engine.input().PointerUp(c.up);
        engine.Step(0.016f);
        seen.push_back(GameSees());
        EXPECT_EQ(seen, c.gameSees);
        EXPECT_EQ(clicks, c.clicks);
        engine.Step(0.016f);
        EXPECT_EQ(GameSees(), "---0");
    }
}

TEST_F(UiEventTest, AHandlerDestroyingItsButtonOnReleaseIsSafe) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& popup = Widget(canvas, "Popup", {100, 100}, {100, 100});
    int clicks = 0;
    // The listener removes the object whose click is still being delivered. By the end of that
    // step the popup is out of the canvas, and the second tap finds nothing to click, so the
    // listener's reference to it is not used again.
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
    // The button is on the root and its image on a child, so this pointer leads to another object
    // within the template. A copy that kept it as it is would tint the template's image instead of
    // its own.
    button.targetGraphic = &image;

    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& copy = Instantiate(*templ, &canvas.transform());
    auto* copied = copy.GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->targetGraphic, copy.Find("Buy")->GetComponent<Image>());
    // Making the copy must leave the template's own pointer alone, or later copies would start
    // from a wrong one.
    EXPECT_EQ(button.targetGraphic, &image);
}

TEST_F(UiEventTest, OnlyOneEventSystemSendsEachPress) {
    // If both event systems sent the press, one tap would count two clicks.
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
    // An inactive child takes neither width nor spacing: Price starts at 100 + 23 + 50 + 10 = 183,
    // where it would be at 263 with Gone shown.
    gone.SetActive(false);
    engine.Step(0.016f);
    ScreenRect r1 = ScreenRectOf(icon.transform());
    ScreenRect r2 = ScreenRectOf(price.transform());
    EXPECT_FLOAT_EQ(r1.min.x, 123);
    // Icon is 40 high in a row of 100 that starts at 100: 100 + (100 - 40) / 2 = 130. Price, 60
    // high, covers 120..180 in the same way.
    EXPECT_FLOAT_EQ(r1.min.y, 130); // centred in the row's height
    EXPECT_FLOAT_EQ(r2.min.x, 123 + 50 + 10);
    EXPECT_FLOAT_EQ(r2.max.y, 180);
    // A changed setting shows after the next step: 100 + 75 = 175.
    layout.paddingLeft = 75;
    engine.Step(0.016f);
    EXPECT_FLOAT_EQ(ScreenRectOf(icon.transform()).min.x, 175);
}

TEST_F(UiEventTest, AMaskClipsWhereItsDescendantsCanBeHit) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& view = Widget(canvas, "View", {100, 100}, {400, 400});
    view.AddComponent<RectMask>();
    Widget(view, "Inside", {50, 50}, {100, 100});
    Widget(view, "Across", {350, 350}, {200, 200}); // half out of the view, over the top right
    // Inner has no image, so it clips its children without taking hits itself: (200, 200) lies
    // within it and still reaches Inside, an earlier sibling.
    GameObject& inner = Widget(view, "Inner", {0, 0}, {400, 200}, false);
    inner.AddComponent<RectMask>(); // masks nest: only the lower half of the view
    Widget(inner, "Deep", {0, 150}, {100, 100});
    // The view covers 100..500 both ways and Across 450..650, so (480, 480) is in both and (560,
    // 560) is cut off. Deep spans 250..350 in height, but Inner's mask ends at 300, so (120, 320)
    // falls through to the view's own image.
    struct Case {
        Vector2 point;
        const char* expected;
    } cases[] = {
        {{200, 200}, "Inside"}, {{480, 480}, "Across"}, {{560, 560}, "none"}, // the part outside the mask
        {{120, 260}, "Deep"},   {{120, 320}, "View"},                         // Deep above Inner's half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameAt(c.point), c.expected) << c.point.x << "," << c.point.y;
    }
    // Only the outer mask was hiding this part of Across, so the same point hits once the mask is
    // disabled.
    view.GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_EQ(NameAt({560, 560}), "Across");
}

TEST_F(UiEventTest, ADragPastTheThresholdEndsThePressOfAnotherObjectWithoutAClick) {
    std::vector<std::string> log;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& list = Widget(canvas, "List", {0, 0}, {1080, 1000});
    list.AddComponent<DragRecorder>(&log);
    GameObject& buy = Widget(list, "Buy", {100, 100}, {300, 300});
    buy.AddComponent<Recorder>(&log);
    int clicks = 0;
    auto& button = buy.AddComponent<Button>();
    button.onClick.AddListener([&] { ++clicks; });

    Drag({200, 200}, {{200, 205}, {200, 209}}); // under the threshold: a press and a click
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Buy", "Buy.up@Buy", "Buy.click@Buy"}));
    EXPECT_EQ(clicks, 1);

    log.clear();
    // At 215 the press turns into a drag: Buy gets its up and List its begin, but those first 15
    // px are not sent as a drag. Then 215 to 240 gives 25, the repeated 240 gives no event because
    // nothing moved, and 240 to 230 gives -10.
    Drag({200, 200}, {{200, 215}, {200, 240}, {200, 240}, {200, 230}});
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Buy", "Buy.up@Buy", "List.begin", "List.drag 25",
                                             "List.drag -10", "List.end"}));
    EXPECT_EQ(clicks, 1) << "the drag took the press over";
    // The button has to let go along with the recorder, or it would stay held after the drag.
    EXPECT_FALSE(button.pressed());

    log.clear();
    // A flick: down, then released far away on the next frame.
    Tap({200, 200}, {200, 600});
    // The whole drag happens in the release frame, so List gets a begin and an end with no drag
    // between them. A drag handler can't count on an OnDrag call.
    EXPECT_EQ(log, (std::vector<std::string>{"Buy.down@Buy", "Buy.up@Buy", "List.begin", "List.end"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, WithoutADragHandlerAMovedPressStaysAPress) {
    std::vector<std::string> log;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& hold = Widget(canvas, "Hold", {100, 100}, {500, 500});
    hold.AddComponent<Recorder>(&log);
    // The pointer goes much further than the drag threshold, but neither Hold nor the canvas above
    // it handles drags. The release at (400, 400) is still inside Hold, so it counts as a click.
    Drag({150, 150}, {{300, 300}, {400, 400}});
    EXPECT_EQ(log, (std::vector<std::string>{"Hold.down@Hold", "Hold.up@Hold", "Hold.click@Hold"}));
}

// A viewport of 400 x 500 at (100, 100) with a content 1000 tall anchored to its top.
class ScrollRectTest : public UiEventTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it loads the scene that the canvas is created in.
        UiEventTest::SetUp();
        GameObject& canvas = MakeCanvas("Canvas");
        GameObject& view = Widget(canvas, "View", {100, 100}, {400, 500});
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = view.AddChild("Content");
        // Anchored along the view's top edge with the pivot on its own top edge, the content is at
        // its top when the anchored y is 0. Scrolling down raises y, up to 1000 - 500 = 500 at the
        // bottom end.
        c.transform().SetAnchors({0, 1}, {1, 1});
        c.transform().SetPivot({0.5f, 1});
        c.transform().SetSizeDelta({0, 1000});
        c.transform().SetAnchoredPosition({0, 0});
        content = &c.transform();
        scroll->content = content;
    }
    // A value below 0 means pulled past the top, one above the bottom end means pulled past the
    // bottom.
    float Scrolled() const { return content->anchoredPosition().y; }
    // The default of 120 frames is two seconds.
    void Settle(int frames = 120) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1 / 60.0f);
        }
    }

    ScrollRect* scroll = nullptr;
    Transform* content = nullptr;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAndCoastsToAStop) {
    engine.input().PointerDown({300, 200});
    engine.Step(1 / 60.0f);
    for (float y : {220.0f, 260.0f, 300.0f}) {
        engine.input().PointerMove({300, y});
        engine.Step(1 / 60.0f);
    }
    // The drag began at 220 (past the threshold): the content moved with the finger from there.
    EXPECT_FLOAT_EQ(Scrolled(), 80);
    // Released right after a frame that moved 40 px in 1/60 s, about 2400 px a second, so there is
    // plenty of speed left to coast on.
    engine.input().PointerUp({300, 300});
    engine.Step(1 / 60.0f);
    EXPECT_GT(scroll->velocity().y, 100) << "let go while moving, it coasts";
    // 300 frames are 5 s. Even from 2400 px a second, five falls to 13.5% leave about 0.1, well
    // under the speed at which it stops.
    Settle(300); // the speed falls to 13.5% each second, and stops below 1 px a second
    EXPECT_GT(Scrolled(), 90);
    EXPECT_LE(Scrolled(), 500) << "never past the bottom end (1000 - 500)";
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, PulledPastAnEndItGivesLessAndSpringsBack) {
    engine.input().PointerDown({300, 400});
    engine.Step(1 / 60.0f);
    engine.input().PointerMove({300, 390});
    engine.Step(1 / 60.0f);
    engine.input().PointerMove({300, 190}); // 200 down, past the top
    engine.Step(1 / 60.0f);
    EXPECT_LT(Scrolled(), 0);
    EXPECT_GT(Scrolled(), -200) << "the rubber band gives less than the pull";
    engine.input().PointerUp({300, 190});
    Settle(60);
    EXPECT_FLOAT_EQ(Scrolled(), 0);

    // Thrown far past the bottom end by code: the spring brings it back to rest exactly there.
    content->SetAnchoredPosition({0, 2600});
    Settle(60);
    EXPECT_FLOAT_EQ(Scrolled(), 500);
    // The speed must be exactly zero too, or the content would drift off the end it has just
    // reached.
    EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewRestsAtTheTop) {
    // 300 - 500 would put the bottom end at -200. Content that fits has a single resting place
    // instead, at 0, so the start at -2000 must come back to it.
    content->SetSizeDelta({0, 300});
    content->SetAnchoredPosition({0, -2000});
    Settle(60);
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    engine.input().PointerDown({300, 200});
    engine.Step(1 / 60.0f);
    // An upward drag of 200 px pulls towards a bottom end that short content does not have, so
    // after the release it returns to 0 as well.
    engine.input().PointerMove({300, 400});
    engine.Step(1 / 60.0f);
    engine.input().PointerUp({300, 400});
    Settle(60);
    EXPECT_FLOAT_EQ(Scrolled(), 0);
}

TEST_F(UiEventTest, VerticalLayoutStacksTheShownChildrenFromTheTop) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& list = Widget(canvas, "List", {100, 100}, {400, 1000}, false);
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.paddingTop = 20;
    layout.spacing = 10;
    GameObject& header = Widget(list, "Header", {0, 0}, {300, 50});
    GameObject& gone = Widget(list, "Gone", {0, 0}, {300, 70});
    GameObject& row = Widget(list, "Row", {0, 0}, {400, 200});
    gone.SetActive(false);
    engine.Step(0.016f);
    // The list covers 100..1100 in height, so stacking starts at 1100 and goes down. Header is 300
    // wide in 400, which leaves (400 - 300) / 2 = 50 on each side and puts its left edge at 150.
    EXPECT_EQ(ScreenRectOf(header.transform()).max.y, 1100 - 20);
    EXPECT_EQ(ScreenRectOf(header.transform()).min.x, 150) << "centred across the width";
    EXPECT_EQ(ScreenRectOf(row.transform()).max.y, 1100 - 20 - 50 - 10) << "no gap where Gone is";
    // Shown again, Gone takes its 70 and one more spacing of 10, which moves Row's top from 1020
    // down to 940.
    gone.SetActive(true);
    layout.childControlWidth = true;
    engine.Step(0.016f);
    EXPECT_EQ(ScreenRectOf(row.transform()).max.y, 1100 - 20 - 50 - 10 - 70 - 10);
    EXPECT_EQ(ScreenRectOf(row.transform()).min.x, 100);
    // Row was 400 wide already, so it is Header, stretched from 300 to 400, that shows the width
    // being controlled.
    EXPECT_EQ(ScreenRectOf(header.transform()).max.x - ScreenRectOf(header.transform()).min.x, 400);
}

} // namespace
