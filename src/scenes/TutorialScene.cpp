#include "scenes/TutorialScene.h"

#include "components/Bobbing.h"
#include "components/PointAt.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/TutoManager.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr std::size_t kPointerCount = 9;

GameObject& Found(engine::Scene& scene, const SceneData& path) {
    GameObject* object = scene.FindByPath(path.String());
    if (!object) {
        path.Fail("the scene has no object \"" + path.String() + "\"");
    }
    return *object;
}

std::vector<GameObject*> AllFound(engine::Scene& scene, const SceneData& paths) {
    std::vector<GameObject*> found;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        found.push_back(&Found(scene, paths[i]));
    }
    return found;
}

// A picture of the hint that moves (a hand tapping or swiping) or stands (the swipe's arrows).
GameObject& Picture(GameObject& hint, const char* name, const SceneData& s, Vector2 size) {
    GameObject& o = Widget(hint, name, s.Has("size") ? s["size"].Vec2() : size, s["position"].Vec2());
    AddImage(o, Color::White(), 0, engine::Texture::Named(s["sprite"].String()));
    if (s.Has("bob")) {
        auto& bob = o.AddComponent<Bobbing>();
        bob.offset = s["bob"].Vec2();
    }
    return o;
}

// A bubble with a gold edge and the words of the action the next stage waits for.
void Bubble(GameObject& hint, const SceneData& s, const SceneData& style, const SceneData& colors) {
    const float height = s.Has("height") ? s["height"].Float() : style["height"].Float();
    const float edge = style["edge"].Float();
    const Vector2 size{s["width"].Float(), height};
    GameObject& rim = Widget(hint, "Bubble", size + Vector2{2 * edge, 2 * edge}, s["position"].Vec2());
    AddImage(rim, colors["edge"].Color(), height / 2 + edge);
    GameObject& face = Widget(rim, "Face", size);
    AddImage(face, colors["bubble"].Color(), height / 2);
    AddText(Stretched(face, "Hint"), style["fontSize"].Float(), colors["text"].Color(), s["text"].Shown(),
            false);
}

// One hint, hidden until the tutorial shows it: a point on its target (the whole screen for the
// stage's hints) that it follows, with its hand, the swipe's arrows and its bubble around it.
GameObject& BuildHint(engine::Scene& scene, GameObject& holder, std::string name, const SceneData& s,
                      const SceneData& data) {
    GameObject& hint = holder.AddChild(std::move(name));
    hint.transform().MakeRect();
    hint.transform().SetSizeDelta({0, 0});
    auto& at = hint.AddComponent<PointAt>();
    at.target = &Found(scene, s["target"]).transform();
    at.offset = s["offset"].Vec2();
    const Vector2 handSize = data["hand"]["size"].Vec2();
    if (s.Has("trail")) {
        Picture(hint, "Trail", s["trail"], handSize);
    }
    if (s.Has("hand")) {
        if (auto* bob = Picture(hint, "Hand", s["hand"], handSize).GetComponent<Bobbing>()) {
            bob->cyclesPerSecond = data["hand"]["cyclesPerSecond"].Float();
        }
    }
    if (s.Has("bubble")) {
        Bubble(hint, s["bubble"], data["bubble"], data["colors"]);
    }
    hint.SetActive(false);
    return hint;
}

} // namespace

void BuildTutorial(engine::Scene& scene, const GameData& files, SceneRefs& r) {
    const SceneData data = files.File("tutorial");
    GameObject* holder = scene.FindByPath("Canvas/Tuto");
    if (!holder) {
        throw SceneDataError("the scene has no Canvas/Tuto for the tutorial's pointers");
    }
    // Over everything, the converter and the pop-ups included: a hint is never hidden by what it is
    // about.
    holder->transform().SetAsLastSibling();
    const SceneData pointers = data["pointers"];
    if (pointers.size() != kPointerCount) {
        pointers.Fail("expected the " + std::to_string(kPointerCount) + " pointers, got " +
                      std::to_string(pointers.size()));
    }
    for (std::size_t i = 0; i < kPointerCount; ++i) {
        r.tuto->Tuto.push_back(&BuildHint(scene, *holder, "Pointer" + std::to_string(i), pointers[i], data));
    }
    r.tuto->FollowUps.assign(kPointerCount, nullptr);
    const SceneData followUps = data["followUps"];
    for (std::size_t i = 0; i < followUps.size(); ++i) {
        const SceneData f = followUps[i];
        const int after = f["after"].Int();
        if (after < 0 || after >= static_cast<int>(kPointerCount) || r.tuto->FollowUps[std::size_t(after)]) {
            f["after"].Fail("expected a pointer from 0 to 8 that has no follow-up yet");
        }
        r.tuto->FollowUps[std::size_t(after)] =
            &BuildHint(scene, *holder, "FollowUp" + std::to_string(after), f, data);
    }
    // Entry 3 is the boss's retry button: only a lost battle shows it, never the end of a lesson. The
    // settings buttons wait too: in the first lesson a press anywhere is the press the lesson asks
    // for, and a press meant for the sound would move it on.
    r.tuto->TutoDesactiver = AllFound(scene, data["hidden"]);
    r.tuto->CloseButtons = AllFound(scene, data["closeButtons"]);
}

} // namespace scenes
