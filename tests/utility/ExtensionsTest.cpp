/*
 * Checks the small helpers that write random vectors and single transform axes. The random test
 * seeds the generator, draws the expected numbers by hand, seeds it again and lets the helper draw
 * the same sequence. The transform tests put a child in a known pose, read a vector, call one
 * setter and expect that vector back with a single axis changed.
 */
#include "UtilityTestScene.h"

#include "engine/Random.h"
#include "utility/ExtMono.h"
#include "utility/ExtTransform.h"

using namespace engine;

namespace {

TEST(ExtMonoRandom, DrawsXThenYThenZ) {
    Random::InitState(42);
    // Declarators are evaluated from left to right, so a, b and c are the first, second and third
    // draw. Each axis has its own range, so a helper drawing in another order would give other
    // values.
    float a = Random::Range(-1.0f, 1.0f), b = Random::Range(-2.0f, 2.0f), c = Random::Range(-3.0f, 3.0f);
    Random::InitState(42);
    // 9 lies outside the three ranges, so an axis left unwritten would show.
    Vector3 v{9, 9, 9};
    ExtMono::RandomVector3(v, 1, 2, 3);
    EXPECT_EQ(v, (Vector3{a, b, c}));

    Random::InitState(7);
    float x = Random::Range(10.0f, 11.0f), y = Random::Range(20.0f, 21.0f), z = Random::Range(30.0f, 31.0f);
    Random::InitState(7);
    // Six numbers are a minimum and maximum per axis, where the three above were half-widths
    // around zero.
    ExtMono::RandomVector3(v, 10, 11, 20, 21, 30, 31);
    EXPECT_EQ(v, (Vector3{x, y, z}));
}

class ExtTransformTest : public UtilityScene {};

TEST_F(ExtTransformTest, SetPosLocZKeepsTheOtherAxes) {
    Transform& t = Target();
    t.SetLocalPosition({1, 2, 3});
    ExtTransform::setPosLocZ(t, 5);
    EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 5}));
}

// Every setter on a child of a moved, turned and scaled parent, so that world and local differ.
TEST_F(ExtTransformTest, EachSetterReplacesOneAxisOfItsOwnVector) {
    using Setter = void (*)(Transform&, float);
    using Reader = Vector3 (*)(const Transform&);
    // Lambdas without captures convert to plain function pointers, which lets the table below hold
    // them.
    const Reader world = [](const Transform& t) { return t.position(); };
    const Reader local = [](const Transform& t) { return t.localPosition(); };
    const Reader euler = [](const Transform& t) { return t.eulerAngles(); };
    const Reader localEuler = [](const Transform& t) { return t.localEulerAngles(); };
    const Reader scale = [](const Transform& t) { return t.localScale(); };
    struct Case {
        const char* name;
        Setter set;
        Reader read;
        // 0 is x, 1 is y and 2 is z, as decoded where the expected vector is built.
        int axis;
        float value;
    };
    const Case cases[] = {
        {"setPosX", ExtTransform::setPosX, world, 0, 7},
        {"setPosY", ExtTransform::setPosY, world, 1, 7},
        {"setPosZ", ExtTransform::setPosZ, world, 2, 7},
        {"setPosLocX", ExtTransform::setPosLocX, local, 0, 7},
        {"setPosLocY", ExtTransform::setPosLocY, local, 1, 7},
        {"setPosLocZ", ExtTransform::setPosLocZ, local, 2, 7},
        {"setRotX", ExtTransform::setRotX, euler, 0, 25},
        {"setRotY", ExtTransform::setRotY, euler, 1, 25},
        {"setRotZ", ExtTransform::setRotZ, euler, 2, 25},
        {"setRotLocX", ExtTransform::setRotLocX, localEuler, 0, 25},
        {"setRotLocY", ExtTransform::setRotLocY, localEuler, 1, 25},
        {"setRotLocZ", ExtTransform::setRotLocZ, localEuler, 2, 25},
        {"setScaleX", ExtTransform::setScaleX, scale, 0, 7},
        {"setScaleY", ExtTransform::setScaleY, scale, 1, 7},
        {"setScaleZ", ExtTransform::setScaleZ, scale, 2, 7},
    };
    Transform& parent = Object("Parent").transform();
    parent.SetLocalPosition({10, -4, 2});
    parent.SetLocalEulerAngles({0, 40, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Object("Parent/Child").transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole pose is set again for each case, so that one setter's write cannot reach the
        // next.
        child.SetLocalPosition({1, 2, 3});
        child.SetLocalEulerAngles({10, 20, 30});
        child.SetLocalScale({4, 5, 6});
        Vector3 before = c.read(child);
        c.set(child, c.value);
        // Starts from the vector as read and swaps one axis: for setPosLocY, (1, 2, 3) becomes (1,
        // 7, 3). A setter that disturbed another axis would fail too.
        Vector3 expected = before;
        (c.axis == 0 ? expected.x : c.axis == 1 ? expected.y : expected.z) = c.value;
        // World positions and angles are computed through the parent and through rotations, so
        // they are compared with a tolerance.
        EXPECT_TRUE(Near(c.read(child), expected, 1e-3f));
    }
}

} // namespace
