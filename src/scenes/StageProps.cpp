/*
 * Adds props to a stage that already has its World object and its character, and throws
 * SceneDataError if either is absent. The spot, the star and the sign become children of World,
 * each with a component that steers it afterwards; the spot's is the one handed the character
 * directly. The hand cursor stands apart: it gets a root canvas of its own, and only when the
 * launch options ask for it.
 */
#include "scenes/StageProps.h"

#include "components/CursorMove.h"
#include "components/LookAtCam.h"
#include "components/PlayerLocation.h"
#include "components/SmoothFollow.h"
#include "core/GameManager.h"
#include "core/LaunchOptions.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::GameObject;

GameObject& World(engine::Scene& scene) {
    GameObject* world = scene.FindByPath("World");
    if (!world) {
        throw SceneDataError("the scene has no World for the stage's props");
    }
    return *world;
}

void BuildFollowSpot(GameObject& world, const SceneData& s, GameObject& player) {
    GameObject& spot = world.AddChild("FollowSpot");
    // The same offset sets the start position and SmoothFollow's defaultDistance, so the two agree
    // from the start: a character at (1, 0, 2) with an offset of (0, 5, -3) puts the spot at (1,
    // 5, -1).
    spot.transform().SetPosition(player.transform().position() + s["offset"].Vec3());
    auto& light = spot.AddComponent<engine::Light>();
    light.type = engine::Light::Spot;
    light.color = s["color"].Color();
    light.range = s["range"].Float();
    light.intensity = s["intensity"].Float();
    auto& follow = spot.AddComponent<SmoothFollow>(SmoothFollow::MaskRotation::fix_Z);
    follow.Target = &player.transform();
    follow.defaultDistance = s["offset"].Vec3();
    follow.speed = s["speed"].Float();
    // Zero is rejected along with negative speeds, and the error names the setting.
    if (follow.speed <= 0) {
        s["speed"].Fail("must be above 0");
    }
}

void BuildFloorStar(GameObject& world, const SceneData& s) {
    GameObject& star = world.AddChild("FloorStar");
    // Only the height comes from the settings; x and z start at 0, and no target is passed to
    // PlayerLocation here.
    star.transform().SetPosition({0, s["height"].Float(), 0});
    star.transform().SetLocalScale(s["size"].Vec3());
    auto& renderer = star.AddComponent<engine::MeshRenderer>();
    renderer.mesh = "FloorStar";
    renderer.SetSharedMaterial(MakeMaterial("Standard", s["color"].Color(), "FloorStar"));
    star.AddComponent<PlayerLocation>();
}

void BuildSign(GameObject& world, const SceneData& s) {
    GameObject& sign = world.AddChild("Sign");
    sign.transform().SetPosition(s["position"].Vec3());
    sign.transform().SetLocalScale(s["size"].Vec3());
    auto& renderer = sign.AddComponent<engine::MeshRenderer>();
    renderer.mesh = "Sign";
    auto look = MakeMaterial("Standard", s["color"].Color(), "Sign");
    look->SetMainTexture(engine::Texture::Named(s["picture"].String()));
    renderer.SetSharedMaterial(look);
    sign.AddComponent<LookAtCam>();
}

// A canvas of its own, above every other, so the hand is over the menus and the curtain too.
void BuildCursor(engine::Scene& scene, const SceneData& s, engine::Vector2 screen) {
    GameObject& canvas = scene.CreateObject("CursorCanvas");
    canvas.transform().SetSizeDelta(screen);
    canvas.transform().SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
    GameObject& hand = canvas.AddChild("Cursor");
    hand.transform().MakeRect();
    hand.transform().SetSizeDelta(s["size"].Vec2());
    // AddImage leaves raycastTarget off, which matters here: the hand lies over the whole
    // interface and would otherwise catch the presses meant for the buttons under it.
    AddImage(hand, engine::Color::White(), 0, engine::Texture::Named("Hand"));
    auto& move = hand.AddComponent<CursorMove>();
    move.x = s["x"].Float();
    move.y = s["y"].Float();
    move.c = s["colors"].AtLeast(2).Colors();
}

} // namespace

void BuildStageProps(engine::Scene& scene, const GameData& files, SceneRefs& r) {
    const SceneData props = files.File("props");
    GameObject& world = World(scene);
    if (!r.game->Player) {
        throw SceneDataError("the scene has no character for the stage's props");
    }
    r.game->Player->SetTag("Player");
    BuildFollowSpot(world, props["followSpot"], *r.game->Player);
    BuildFloorStar(world, props["floorStar"]);
    BuildSign(world, props["sign"]);
    // The cursor's settings are read in this branch alone, so a mistake in them shows up only in a
    // launch with the cursor on.
    if (LaunchOptions::Current().showCursor) {
        BuildCursor(scene, props["cursor"], files.File("game")["referenceScreen"].Vec2());
    }
}

} // namespace scenes
