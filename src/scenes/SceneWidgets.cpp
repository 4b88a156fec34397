#include "scenes/SceneWidgets.h"

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

void PlaceRect(engine::Transform& t, const SceneData& rect) {
    t.MakeRect();
    if (rect.Has("anchors")) {
        // The indexes are typed as size_t because a plain 0 also converts to a null const char*,
        // which would make the choice between the two operator[] overloads ambiguous.
        t.SetAnchors(rect["anchors"][std::size_t{0}].Vec2(), rect["anchors"][std::size_t{1}].Vec2());
    } else {
        Vector2 anchor = rect["anchor"].Vec2();
        t.SetAnchors(anchor, anchor);
    }
    if (rect.Has("pivot")) {
        t.SetPivot(rect["pivot"].Vec2());
    }
    t.SetSizeDelta(rect["size"].Vec2());
    t.SetAnchoredPosition(rect["position"].Vec2());
}

GameObject& ScreenCanvas(engine::Scene& scene, std::string name, Vector2 screen, int sortingOrder) {
    GameObject& o = scene.CreateObject(std::move(name));
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    o.transform().SetSizeDelta(screen);
    // Half the screen is the canvas's centre: a 1080 x 1920 screen puts it at (540, 960), so the
    // canvas spans 0 to 1080 and 0 to 1920 in world units.
    o.transform().SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    return o;
}

GameObject& Placed(GameObject& parent, std::string name, const SceneData& rect) {
    GameObject& o = parent.AddChild(std::move(name));
    PlaceRect(o.transform(), rect);
    return o;
}

engine::Button& AddButton(GameObject& parent, std::string name, const SceneData& rect, Color color,
                          std::string label, float fontSize, Color textColor) {
    GameObject& o = Placed(parent, std::move(name), rect);
    // A radius of half the height rounds the ends fully: a button 100 high gets 50.
    engine::Image& back = AddImage(o, color, rect["size"].Vec2().y / 2);
    // AddImage turns pointer hits off, so the background has to turn them on again; the label
    // keeps them off and lets presses through to it.
    back.raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    AddText(Stretched(o, "Label"), fontSize, textColor, std::move(label));
    return button;
}

engine::Text* ButtonLabel(const engine::Button& button) {
    GameObject* label = button.gameObject().Find("Label");
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

GameObject& Widget(GameObject& parent, std::string name, Vector2 size, Vector2 position) {
    GameObject& o = parent.AddChild(std::move(name));
    engine::Transform& t = o.transform();
    t.MakeRect();
    t.SetSizeDelta(size);
    t.SetAnchoredPosition(position);
    return o;
}

GameObject& Stretched(GameObject& parent, std::string name) {
    GameObject& o = parent.AddChild(std::move(name));
    o.transform().SetAnchors({0, 0}, {1, 1});
    o.transform().SetSizeDelta({0, 0});
    return o;
}

namespace {
float textScale = 1;
// A text whose words run past its box shrinks to fit, down to this share of its set size: another
// language's longer words, a larger text size, a long number.
constexpr float kSmallestShare = 0.7f;
} // namespace

void SetTextScale(float scale) {
    textScale = scale;
}

float TextScale() {
    return textScale;
}

engine::Text& AddText(GameObject& o, float fontSize, Color color, std::string text, bool shadow) {
    auto& t = o.AddComponent<engine::Text>();
    t.fontSize = fontSize * textScale;
    t.bestFit = true;
    t.minFontSize = fontSize * kSmallestShare;
    // A larger text size grows a line past its box's height (boxes fit their text closely), never
    // past its width.
    t.fitWidthOnly = textScale > 1;
    t.color = color;
    t.text = std::move(text);
    t.bold = true;
    t.raycastTarget = false;
    if (shadow) {
        auto& s = o.AddComponent<engine::Shadow>();
        s.effectColor = Color::FromBytes(0, 0, 0, 150);
        s.effectDistance = {3, -4};
    }
    return t;
}

engine::Image& AddImage(GameObject& o, Color color, float cornerRadius,
                        std::shared_ptr<engine::Texture> sprite) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

engine::Animator& AddShowAnimator(GameObject& o, float showFor) {
    auto& animator = o.AddComponent<engine::Animator>();
    animator.AddState("Idle", 0, true);
    // The trigger "Start" leads to "Show", which lasts `showFor` seconds and then falls back to
    // "Idle", so the same trigger can show the widget again later.
    animator.AddState("Show", showFor, false, "Idle");
    animator.AddTriggerTransition("Start", "Show");
    return animator;
}

std::shared_ptr<engine::Material> MakeMaterial(const char* shader, Color color, std::string name) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
    m->name = std::move(name);
    m->SetColor(color);
    return m;
}

engine::ParticleSystem& AddParticles(GameObject& o, const SceneData& fx, Color color) {
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.startColor = color;
    p.rate = fx["rate"].Float();
    p.lifetime = fx["lifetime"].Float();
    p.speed = fx["speed"].Float();
    p.size = fx["size"].Float();
    // From here on a missing setting leaves the component's own default in place, while the four
    // above must be given.
    if (fx.Has("burst")) {
        p.burst = fx["burst"].Int();
    }
    if (fx.Has("duration")) {
        p.duration = fx["duration"].Float();
    }
    if (fx.Has("gravity")) {
        p.gravity = fx["gravity"].Float();
    }
    if (fx.Has("loop")) {
        p.loop = fx["loop"].Bool();
    }
    if (fx.Has("spread")) {
        p.spread = fx["spread"].Float();
    }
    if (fx.Has("box")) {
        p.emitBox = fx["box"].Vec3();
    }
    return p;
}

} // namespace scenes
