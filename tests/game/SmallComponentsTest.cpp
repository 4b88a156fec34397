// The small scene helpers on a scene of their own: a camera, a player, a follower and a canvas.
#include "components/Bobbing.h"
#include "components/CursorMove.h"
#include "components/LongClickButton.h"
#include "components/LookAtCam.h"
#include "components/PlayerLocation.h"
#include "components/SmoothFollow.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using engine::GameObject;
using engine::Vector3;

class SmallComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }

    // A scene with a main camera and a player, plus what `build` adds; its first frame has run.
    void Start(const std::function<void(engine::Scene&)>& build) {
        // The camera and the player are made before build runs, so build can look the player up by
        // path. The scene keeps its own copy of build, so the caller's lambda may be a temporary.
        engine.RegisterScene("Test", [build](engine::Scene& scene) {
            GameObject& cam = scene.CreateObject("Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<engine::Camera>();
            GameObject& player = scene.CreateObject("Player");
            player.SetTag("Player");
            build(scene);
            return true;
        });
        // A failed load returns from Start alone; the test's body would still go on.
        ASSERT_TRUE(engine.LoadScene("Test"));
        engine.Step(1 / 60.0f);
    }
    GameObject& Find(const char* path) { return *engine.activeScene()->FindByPath(path); }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so float error cannot drop one: 0.05 s is 3
        // frames and 0.4 s is 24.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            engine.Step(1 / 60.0f);
        }
    }

    // Shares its name with the namespace. engine::Vector3 still compiles inside the tests because
    // the lookup before :: ignores variables.
    engine::Engine engine;
};

// The follower starts away from its goal and has 30 steps of 0.1 s, three seconds in all, to
// settle. The masked axes are checked at each step, so a tilt on the way fails even if the end is
// right.
TEST_F(SmallComponentsTest, SmoothFollowReachesItsOffsetAndHoldsTheMaskedAxesAtZero) {
    Start([](engine::Scene& scene) {
        GameObject& target = *scene.FindByPath("Player");
        target.transform().SetPosition({1, 0, 2});
        target.transform().SetEulerAngles({0, 90, 0}); // the offset turns with the target
        auto& follow =
            scene.CreateObject("Follower").AddComponent<SmoothFollow>(SmoothFollow::MaskRotation::fix_XZ);
        follow.Target = &target.transform();
        follow.defaultDistance = {0, 3, -4};
        follow.speed = 5; // a tenth of a second
    });
    engine::Transform& follower = Find("Follower").transform();
    for (int i = 0; i < 30; ++i) {
        engine.Step(0.1f);
        const Vector3 euler = follower.eulerAngles();
        // The follower settles 3 above its target, so an unmasked look would pitch down towards
        // it; the mask must hold that at zero.
        EXPECT_NEAR(euler.x, 0, 1e-3) << "step " << i;
        EXPECT_NEAR(euler.z, 0, 1e-3) << "step " << i;
    }
    // (0, 3, -4) in the target's axes, turned 90 degrees about y, is (-4, 3, 0).
    const Vector3 at = follower.position();
    // The turned offset is added to the target's place: (1, 0, 2) + (-4, 3, 0) = (-3, 3, 2).
    EXPECT_NEAR(at.x, 1 - 4, 1e-3);
    EXPECT_NEAR(at.y, 3, 1e-3);
    EXPECT_NEAR(at.z, 2, 1e-3);
    EXPECT_NEAR(follower.eulerAngles().y, 90, 0.05) << "it faces the target: yaw only";
}

TEST_F(SmallComponentsTest, PlayerLocationKeepsItsOwnHeightAndLookAtCamTakesTheCameraTurn) {
    Start([](engine::Scene& scene) {
        GameObject& marker = scene.CreateObject("Marker");
        marker.transform().SetPosition({0, 5, 0});
        marker.AddComponent<PlayerLocation>();
        scene.CreateObject("Sign").AddComponent<LookAtCam>();
    });
    // Both are moved after the first frame has run, so a component that read them once at its
    // start would fail.
    Find("Player").transform().SetPosition({3, -7, 9});
    Find("Camera").transform().SetEulerAngles({20, 30, 10});
    engine.Step(1 / 60.0f);
    // x and z come from the player; y stays the marker's own 5, not the player's -7.
    EXPECT_EQ(Find("Marker").transform().position(), (Vector3{3, 5, 9}));
    const engine::Quaternion sign = Find("Sign").transform().rotation();
    // Whole rotations are compared, which brings in the camera's roll of 10 degrees. Facing the
    // same way with an upright sign would miss by about that much.
    EXPECT_LT(engine::Quaternion::Angle(sign, Find("Camera").transform().rotation()), 0.05f)
        << "same forward and the same roll";
}

TEST_F(SmallComponentsTest, CursorMoveFollowsTheMouseTiltsWhileHeldAndColoursWhileSpaceIsHeld) {
    Start([](engine::Scene& scene) {
        GameObject& canvas = scene.CreateObject("Canvas");
        // The canvas has the reference size and is centred on (540, 960), so its corner lies at
        // the origin and the hand's position can be compared directly with screen points.
        canvas.transform().SetSizeDelta({1080, 1920});
        canvas.transform().SetAnchoredPosition({540, 960});
        canvas.AddComponent<engine::Canvas>();
        GameObject& hand = canvas.AddChild("Hand");
        hand.transform().MakeRect();
        hand.AddComponent<engine::Image>();
        auto& move = hand.AddComponent<CursorMove>();
        move.x = 10;
        move.y = 20;
        // The first colour is the one at rest, the second the one shown while Space is held.
        move.c = {engine::Color::White(), engine::Color{1, 0, 0, 1}};
    });
    GameObject& hand = Find("Canvas/Hand");
    engine.input().PointerHover({300, 400});
    engine.Step(1 / 60.0f);
    // x is added to the pointer and y is subtracted: 300 + 10 and 400 - 20.
    EXPECT_EQ(hand.transform().position(), (Vector3{310, 380, 0}));
    EXPECT_NEAR(hand.transform().eulerAngles().z, 0, 1e-3);
    engine.input().PointerDown({500, 600});
    engine.input().KeyDown(engine::Key::Space);
    engine.Step(1 / 60.0f);
    EXPECT_EQ(hand.transform().position(), (Vector3{510, 580, 0}));
    // The press tilts the hand by 40 degrees about z, and the position keeps following with the
    // same offsets.
    EXPECT_NEAR(hand.transform().eulerAngles().z, 40, 1e-3);
    EXPECT_EQ(hand.GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
    engine.input().PointerUp({500, 600});
    engine.input().KeyUp(engine::Key::Space);
    // Tilt and colour are checked two frames after the release, by which time both must be back at
    // rest.
    engine.Step(1 / 60.0f);
    engine.Step(1 / 60.0f);
    EXPECT_NEAR(hand.transform().eulerAngles().z, 0, 1e-3);
    EXPECT_EQ(hand.GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(SmallComponentsTest, ALongClickButtonThatTakesNoPressStillBouncesBackOnRelease) {
    Start([](engine::Scene& scene) {
        GameObject& row = scene.CreateObject("Row");
        // Refuses presses from the start, before the scene's first frame.
        row.AddChild("Buy").AddComponent<LongClickButton>().interactible = false;
    });
    engine::Transform& buy = Find("Row/Buy").transform();
    auto* button = Find("Row/Buy").GetComponent<LongClickButton>();
    // The handlers are called directly, so the test needs no canvas and no touch that hits the
    // button.
    button->OnPointerDown({});
    EXPECT_EQ(buy.localScale(), (Vector3{1, 1, 1})) << "no press taken";
    EXPECT_FALSE(button->held());
    // The refused press left the scale at 1, where a bounce back to 1 could not be told from no
    // bounce. Shrinking the button by hand makes the return visible.
    buy.SetLocalScale({0.5f, 0.5f, 0.5f});
    button->OnPointerUp({});
    Seconds(0.05f);
    EXPECT_GT(buy.localScale().x, 0.5f) << "bouncing";
    Seconds(0.4f);
    // An exact comparison: the bounce must land on 1 and not merely come near it.
    EXPECT_EQ(buy.localScale(), (Vector3{1, 1, 1}));
}

// A hint's hand, hidden in the scene until the tutorial shows it: it bobs about the place the scene
// gave it, from its first showing on and after it is shown again.
TEST_F(SmallComponentsTest, BobbingMovesAboutThePlaceTheSceneGaveItFromItsFirstShowing) {
    Start([](engine::Scene& scene) {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& hand = canvas.AddChild("Hand");
        hand.transform().MakeRect();
        hand.transform().SetAnchoredPosition({40, 150});
        auto& bob = hand.AddComponent<Bobbing>();
        bob.offset = {0, -26};
        // Hidden while the scene is built, so the first frame passes without the hand being shown.
        hand.SetActive(false);
    });
    GameObject& hand = Find("Canvas/Hand");
    // The second showing catches a component that takes its resting place again from wherever the
    // hand stood when it was hidden, which would shift the whole range.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        hand.SetActive(true);
        float lowest = 1e9f, highest = -1e9f;
        // 90 frames are a second and a half, in which the bob must touch both ends: 150, where the
        // scene put it, and 150 - 26 = 124.
        for (int frame = 0; frame < 90; ++frame) {
            engine.Step(1 / 60.0f);
            const engine::Vector2 at = hand.transform().anchoredPosition();
            // The offset has no x part, so the hand must not drift sideways on any frame.
            EXPECT_FLOAT_EQ(at.x, 40);
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
        }
        EXPECT_NEAR(highest, 150, 0.5f);
        EXPECT_NEAR(lowest, 124, 0.5f);
        hand.SetActive(false);
    }
}

} // namespace
