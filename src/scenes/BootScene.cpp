#include "scenes/BootScene.h"

#include "engine/NotificationScheduler.h"
#include "engine/Scene.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ConsentDialog.h"
#include "engine/ui/ConsentToggle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/GameData.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneWidgets.h"
#include "ui/LoadScene.h"
#include "ui/PrivacyConsent.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Canvases above the title screen: the panel, then the question, then the consent service's dialog.
constexpr int kPanelOrder = 10;
constexpr int kAlertOrder = 20;
constexpr int kConsentDialogOrder = 30;

// Turns a setting [hours, minutes, seconds] into seconds: [1, 30, 15] gives 3600 + 1800 + 15 =
// 5415. A part below 0 stops the build, but parts above 59 are accepted, so [0, 90, 0] is 5400.
double Seconds(const SceneData& hms) {
    // Braces evaluate from left to right, so AtLeast(3) runs before entries 1 and 2 are read.
    const Vector2 hm{hms.AtLeast(3)[std::size_t{0}].Float(), hms[std::size_t{1}].Float()};
    const float s = hms[std::size_t{2}].Float();
    if (hm.x < 0 || hm.y < 0 || s < 0) {
        hms.Fail("expected [hours, minutes, seconds], none below 0");
    }
    return static_cast<double>(hm.x) * 3600 + static_cast<double>(hm.y) * 60 + s;
}

engine::LocalNotification Reminder(const SceneData& r) {
    engine::LocalNotification n;
    n.title = r["title"].Shown();
    n.subtitle = r["subtitle"].String();
    n.message = r["message"].Shown();
    n.category = r["category"].String();
    n.delaySeconds = Seconds(r["delay"]);
    if (r.Has("repeat")) {
        n.repeatSeconds = Seconds(r["repeat"]);
        if (n.repeatSeconds <= 0) {
            r["repeat"].Fail("a repeating reminder repeats after more than 0 s");
        }
    }
    return n;
}

// Both reminders are read while the scene is built, so a mistake in their settings stops the build
// here and not when a reminder is due.
void BuildLoadScene(engine::Scene& scene, const SceneData& data) {
    GameObject& o = scene.CreateObject("LoadScene");
    o.AddComponent<LoadScene>().gameScene = kGameScene;
    auto& scheduler = o.AddComponent<engine::NotificationScheduler>();
    scheduler.oneTime = Reminder(data["notifications"]["oneTime"]);
    scheduler.repeating = Reminder(data["notifications"]["repeating"]);
}

engine::Text& Label(GameObject& parent, const char* name, const SceneData& s, Color color,
                    bool wrap = false) {
    engine::Text& t = AddText(Placed(parent, name, s), s["fontSize"].Float(), color,
                              s.Has("text") ? s["text"].Shown() : std::string(), false);
    t.wrap = wrap;
    return t;
}

// An opaque screen that catches every touch, a little larger than its canvas so that no edge of
// what lies under it shows where the canvas meets the window's last row of pixels.
GameObject& Backdrop(GameObject& root, const char* name, const SceneData& colors) {
    GameObject& o = Stretched(root, name);
    o.transform().SetSizeDelta({16, 16});
    AddImage(o, colors["backdrop"].Color()).raycastTarget = true;
    return o;
}

// A plain backdrop that catches every touch, with a card in its middle. The backdrop is opaque: a
// dialog in front hides the panel or the title under it, so only one thing at a time asks the
// player anything.
GameObject& DialogCard(GameObject& root, const SceneData& card, const SceneData& colors, GameObject*& dim) {
    dim = &Backdrop(root, "Dialog", colors);
    GameObject& c = Placed(*dim, "Card", card);
    AddImage(c, colors["card"].Color(), 36).raycastTarget = true;
    return c;
}

void BuildTitleScreen(engine::Scene& scene, const SceneData& data, Vector2 screen) {
    GameObject& canvas = ScreenCanvas(scene, "BootCanvas", screen);
    canvas.AddComponent<engine::EventSystem>();
    AddImage(Stretched(canvas, "Background"), data["colors"]["background"].Color());
    Label(canvas, "Title", data["title"], data["colors"]["title"].Color());
    Label(canvas, "Loading", data["loading"], data["colors"]["text"].Color());
}

void BuildAlert(engine::Scene& scene, const SceneData& data, Vector2 screen) {
    const SceneData a = data["alert"];
    const SceneData colors = data["colors"];
    GameObject& root = ScreenCanvas(scene, "NotificationAlert", screen, kAlertOrder);
    auto& dialog = root.AddComponent<engine::AlertDialog>();
    GameObject& card = DialogCard(root, a["card"], colors, dialog.dialog);
    const Color text = colors["cardText"].Color();
    dialog.title = &Label(card, "Title", a["title"], text, true);
    dialog.message = &Label(card, "Message", a["message"], text, true);
    const float fontSize = a["buttonFontSize"].Float();
    const char* names[2] = {"Allow", "DontAllow"};
    const char* rects[2] = {"allow", "dontAllow"};
    const char* fills[2] = {"button", "buttonSecondary"};
    for (int i = 0; i < 2; ++i) {
        dialog.buttons[i] =
            &AddButton(card, names[i], a[rects[i]], colors[fills[i]].Color(), {}, fontSize, text);
        dialog.labels[i] = ButtonLabel(*dialog.buttons[i]);
    }
}

void BuildConsentDialog(engine::Scene& scene, const SceneData& data, Vector2 screen) {
    const SceneData d = data["consentDialog"];
    const SceneData colors = data["colors"];
    GameObject& root = ScreenCanvas(scene, "ConsentDialog", screen, kConsentDialogOrder);
    auto& dialog = root.AddComponent<engine::ConsentDialog>();
    GameObject& card = DialogCard(root, d["card"], colors, dialog.dialog);
    const Color text = colors["cardText"].Color();
    Label(card, "Title", d["title"], text, true);
    Label(card, "Message", d["message"], text, true);
    dialog.close = &AddButton(card, "Close", d["close"], colors["button"].Color(), d["close"]["text"].Shown(),
                              d["close"]["fontSize"].Float(), text);
}

engine::ConsentToggle& BuildSwitch(GameObject& card, const SceneData& s, const SceneData& colors) {
    GameObject& row = Placed(card, "Notifications", s);
    // The whole row is the switch: a press anywhere on it flips it.
    engine::Image& hit = AddImage(row, Color::Clear());
    hit.raycastTarget = true;
    auto& button = row.AddComponent<engine::Button>();
    button.targetGraphic = &hit;
    engine::Text& label = AddText(Stretched(row, "Label"), s["fontSize"].Float(), colors["cardText"].Color(),
                                  s["text"].Shown(), false);
    label.alignment = engine::Text::Align::Left;
    const Vector2 size = s["switchSize"].Vec2();
    const Vector2 rowSize = s["size"].Vec2();
    GameObject& track = Widget(row, "Track", size, {rowSize.x / 2 - size.x / 2, 0});
    auto& toggle = row.AddComponent<engine::ConsentToggle>();
    toggle.kind = PrivacyConsent::Notifications;
    toggle.track = &AddImage(track, colors["switchOn"].Color(), size.y / 2);
    toggle.onColor = colors["switchOn"].Color();
    toggle.offColor = colors["switchOff"].Color();
    GameObject& knob = Widget(track, "Knob", {size.y - 12, size.y - 12});
    AddImage(knob, colors["knob"].Color(), (size.y - 12) / 2);
    toggle.knob = &knob.transform();
    toggle.knobTravel = (size.x - size.y) / 2;
    return toggle;
}

void BuildPrivacyPanel(engine::Scene& scene, const SceneData& data, Vector2 screen) {
    const SceneData p = data["privacyPanel"];
    const SceneData colors = data["colors"];
    GameObject& root = ScreenCanvas(scene, "PrivacyConsent", screen, kPanelOrder);
    // Shown only when the region asks for it.
    root.GetComponent<engine::Canvas>()->SetEnabled(false);
    // Opaque, as the dialogs' are: the faded title and "Loading..." must not show through.
    Backdrop(root, "Backdrop", colors);
    GameObject& card = Placed(root, "Card", p["card"]);
    AddImage(card, colors["card"].Color(), 40).raycastTarget = true;
    const Color text = colors["cardText"].Color();
    Label(card, "Title", p["title"], text);
    Label(card, "Message", p["message"], text, true);
    engine::ConsentToggle& toggle = BuildSwitch(card, p["notifications"], colors);
    engine::Button& validate =
        AddButton(card, "Validate", p["validate"], colors["button"].Color(), p["validate"]["text"].Shown(),
                  p["validate"]["fontSize"].Float(), text);
    auto& consent = root.AddComponent<PrivacyConsent>();
    consent.NotificationsToggle = &toggle;
    validate.onClick.AddListener([&consent] { consent.ValidateConsent(); });
}

} // namespace

void BuildBootScene(engine::Scene& scene, const GameData& files) {
    const SceneData data = files.File("boot");
    // Read once and given to each canvas, so that they are laid out against the same size.
    const Vector2 screen = data["referenceScreen"].Vec2();
    // In wake order: the boot first, the dialogs before the panel that may ask for them at once.
    BuildLoadScene(scene, data);
    BuildTitleScreen(scene, data, screen);
    BuildAlert(scene, data, screen);
    BuildConsentDialog(scene, data, screen);
    BuildPrivacyPanel(scene, data, screen);
}

} // namespace scenes
