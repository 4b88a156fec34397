#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x into +y; then x 90 turns +y into +z; then y 90 turns +z into +x.
    Quaternion q = Quaternion::Euler(90, 90, 90);
    ExpectNear(q * Vector3{1, 0, 0}, {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
    // Reading the angles back gives the same rotation, in 0..360.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 45, 270}, Vector3{80, 190, 5}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0.01f);
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
}

TEST(TransformTest, WorldAndLocalFollowTheParent) {
    Engine engine;
    engine.RegisterScene("S", [](Scene& s) {
        GameObject& parent = s.CreateObject("P");
        parent.transform().SetLocalPosition({10, 0, 0});
        parent.transform().SetLocalEulerAngles({0, 0, 90});
        parent.transform().SetLocalScale({2, 2, 2});
        GameObject& child = s.CreateObject("C", &parent);
        child.transform().SetLocalPosition({1, 0, 0});
        return true;
    });
    engine.LoadScene("S");
    Transform& c = engine.activeScene()->FindByPath("P/C")->transform();
    ExpectNear(c.position(), {10, 2, 0});
    c.SetPosition({10, 4, 0});
    ExpectNear(c.localPosition(), {2, 0, 0});
    ExpectNear(c.eulerAngles(), {0, 0, 90});
    // Moving to another parent keeps the world position.
    Transform& p = engine.activeScene()->FindByName("P")->transform();
    c.SetParent(nullptr);
    ExpectNear(c.position(), {10, 4, 0});
    EXPECT_EQ(p.childCount(), 0u);
    c.SetParent(&p, false);
    ExpectNear(c.localPosition(), {10, 4, 0});
}

TEST(TransformTest, LookAtFacesThePoint) {
    Engine engine;
    auto obj = GameObject::CreateTemplate("Eye");
    obj->transform().LookAt({0, 0, -5});
    ExpectNear(obj->transform().forward(), {0, 0, -1});
    ExpectNear(obj->transform().up(), {0, 1, 0});
}

TEST(TransformTest, RectanglesFollowAnchorsAndParentSize) {
    auto canvas = GameObject::CreateTemplate("Canvas");
    canvas->transform().SetSizeDelta({1080, 1920});
    GameObject& bar = canvas->AddChild("Bar");
    Transform& t = bar.transform();
    // Stretched across the top, 100 high, 20 in from each side.
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    t.SetSizeDelta({-40, 100});
    t.SetAnchoredPosition({0, -10});
    EXPECT_EQ(t.rectSize(), (Vector2{1040, 100}));
    ExpectNear(t.localPosition(), {0, 950, 0});
    EXPECT_EQ(t.offsetMin(), (Vector2{20, -110}));
    EXPECT_EQ(t.offsetMax(), (Vector2{-20, -10}));
    t.SetOffsetMax({-20, 0});
    EXPECT_EQ(t.sizeDelta(), (Vector2{-40, 110}));
    EXPECT_EQ(t.anchoredPosition(), (Vector2{0, 0}));
    t.SetLocalPosition({5, 900, 0});
    EXPECT_EQ(t.anchoredPosition(), (Vector2{5, -60}));
}

TEST(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    // The grandchild's world values are read (and kept) before each change to an ancestor, and
    // must show the change afterwards: a table of changes and where the point lands.
    auto root = GameObject::CreateTemplate("Canvas");
    root->transform().SetSizeDelta({1000, 2000});
    GameObject& panel = root->AddChild("Panel");
    panel.transform().SetAnchors({0, 0}, {1, 1});
    panel.transform().SetSizeDelta({0, 0});
    GameObject& dot = panel.AddChild("Dot");
    dot.transform().SetAnchors({1, 1}, {1, 1}); // the panel's top-right corner
    Transform& t = dot.transform();
    ExpectNear(t.position(), {500, 1000, 0});
    const unsigned before = t.version();

    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 expected;
    };
    const Case cases[] = {
        {"root moved",
         [&] {
             root->transform().SetLocalPosition({10, 0, 0});
         },
         {510, 1000, 0}},
        {"root resized",
         [&] {
             root->transform().SetSizeDelta({800, 2000});
         },
         {410, 1000, 0}},
        {"panel inset",
         [&] {
             panel.transform().SetSizeDelta({-100, -100});
         },
         {360, 950, 0}},
        {"root scaled",
         [&] {
             root->transform().SetLocalScale({2, 2, 1});
         },
         {710, 1900, 0}},
        {"root turned",
         [&] {
             root->transform().SetLocalEulerAngles({0, 0, 90});
         },
         {-1890, 700, 0}},
        {"panel pivoted",
         [&] {
             panel.transform().SetPivot({0, 0});
         },
         {-1790, 600, 0}},
    };
    for (const Case& c : cases) {
        c.apply();
        ExpectNear(t.position(), c.expected, 1e-2f);
        EXPECT_NE(t.version(), before) << c.change;
    }
    // Moved up to the root, the dot keeps its place in the world and no longer follows the panel.
    dot.transform().SetParent(&root->transform());
    ExpectNear(t.position(), {-1790, 600, 0}, 1e-2f);
    panel.transform().SetPivot({1, 1});
    ExpectNear(t.position(), {-1790, 600, 0}, 1e-2f);
    root->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(t.position(), {-1800, 600, 0}, 1e-2f);
}

} // namespace
