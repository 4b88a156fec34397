/*
 * Checks the data that drawing relies on: materials and shaders, the skybox, draw kinds, camera
 * choice and projection, and the image fill. Most tests call Load for an empty scene, add
 * components to objects in it and read the state back without stepping a frame. The fixture owns
 * the engine, while Shader, RenderSettings, Camera and Screen are reached through static calls, so
 * what some of those return depends on which engine and scene are current.
 */
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // The default builder adds nothing and reports success, so a test starts from an empty scene.
    // The reference belongs to the engine's active scene, so don't keep it across another
    // LoadScene.
    Scene& Load(Engine::SceneBuilder builder = [](Scene&) { return true; }) {
        engine.RegisterScene("Test", std::move(builder));
        engine.LoadScene("Test");
        return *engine.activeScene();
    }
    Engine engine;
};

TEST_F(RenderDataTest, MaterialGivesAPrivateCopyAndLeavesOtherSharersAlone) {
    Scene& scene = Load();
    auto shared = std::make_shared<Material>(Shader::Find("Standard"));
    shared->SetColor({1, 0, 0, 1});
    shared->SetFloat("_Glow", 2);
    auto& a = scene.CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = scene.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // The first call swaps the shared material of this renderer for a copy, which is why
    // sharedMaterial returns the same pointer as material from here on. The other renderer still
    // points at the original.
    std::shared_ptr<Material> own = a.material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->color(), (Color{1, 0, 0, 1})); // the copy starts as the original
    EXPECT_EQ(own->GetFloat("_Glow"), 2);
    own->SetColor({0, 1, 0, 1});
    own->SetFloat("_Glow", 5);

    EXPECT_EQ(a.material(), own) << "a second call keeps the same private copy";
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared->GetFloat("_Glow"), 2);
}

TEST_F(RenderDataTest, AnInstantiatedRendererMakesItsOwnCopyNotSharingTheTemplates) {
    Scene& scene = Load();
    auto templ = GameObject::CreateTemplate("T");
    auto& original = templ->AddComponent<MeshRenderer>();
    original.SetSharedMaterial(std::make_shared<Material>(Shader::Find("Standard")));
    // Calling material on the template gives it a private copy before it is instantiated, which
    // sets up the case where the flag or pointer for "already private" could wrongly carry over to
    // the instance.
    std::shared_ptr<Material> templateOwn = original.material(); // the template holds a private copy

    GameObject& copy = Instantiate(*templ);
    auto* renderer = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The instance begins with the template's material. Its own first call to material must copy
    // again, or the blue set below would show up in the template, which has to stay white.
    EXPECT_EQ(renderer->sharedMaterial(), templateOwn);
    renderer->material()->SetColor({0, 0, 1, 1});
    EXPECT_EQ(templateOwn->color(), Color::White());
    (void)scene;
}

TEST_F(RenderDataTest, MaterialPropertiesReadBackAndAbsentOnesAreZero) {
    Material m(Shader::Find("Orsen/Sprites/LinearGradient"));
    EXPECT_EQ(m.GetFloat("_Missing"), 0);
    EXPECT_EQ(m.GetInt("_Missing"), 0);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_TRUE(m.GetFloatArray("_Missing").empty());
    m.SetInt("_ColorCount", 3);
    m.SetColorArray("_Colors", {Color::White(), Color::Black()});
    m.SetFloatArray("_ColorAnchors", {0, 1});
    EXPECT_EQ(m.GetInt("_ColorCount"), 3);
    // A property set as an int can be read as a float, so 3 comes back as 3 through either getter.
    EXPECT_EQ(m.GetFloat("_ColorCount"), 3);
    EXPECT_EQ(m.GetColorArray("_Colors").size(), 2u);
    EXPECT_EQ(m.GetFloatArray("_ColorAnchors"), (std::vector<float>{0, 1}));
    EXPECT_TRUE(m.HasProperty("_Colors"));
}

TEST_F(RenderDataTest, ShaderLookupFindsOnlyRegisteredNames) {
    EXPECT_NE(Shader::Find("Orsen/Sprites/RadialAlphaGradient"), nullptr);
    EXPECT_EQ(Shader::Find("Orsen/Sprites/RadialAlphaGradient")->name(), "Orsen/Sprites/RadialAlphaGradient");
    EXPECT_EQ(Shader::Find(""), nullptr);
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    // Asked twice because a lookup that inserted an entry for the unknown name would return
    // something else the second time.
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr) << "a failed lookup registers nothing";
}

TEST_F(RenderDataTest, SkyboxBelongsToOneEngineAndOneSceneLoad) {
    Load();
    auto sky = std::make_shared<Material>(Shader::Find("Skybox/Procedural"));
    RenderSettings::SetSkybox(sky);
    EXPECT_EQ(RenderSettings::skybox(), sky);
    {
        // Building a second engine makes its own, still empty, skybox the one that RenderSettings
        // reports. When the block ends and that engine is destroyed, the first engine's sky is
        // visible again.
        Engine other;
        EXPECT_EQ(RenderSettings::skybox(), nullptr);
    }
    EXPECT_EQ(RenderSettings::skybox(), sky);
    // Loading a scene resets the skybox, even when it is the same scene, so a scene has to set its
    // sky on each load.
    engine.LoadScene("Test");
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST_F(RenderDataTest, AnObjectKnowsTheDrawKindsOfItsComponents) {
    Scene& scene = Load();
    GameObject& label = scene.CreateObject("Label");
    // Kinds are combined in one unsigned value, and an object without drawing components has none
    // set.
    EXPECT_EQ(label.drawKinds(), 0u);
    label.AddComponent<Text>();
    auto& outline = label.AddComponent<Outline>();
    EXPECT_EQ(outline.drawKind(), DrawKind::Outline); // not the Shadow it derives from
    EXPECT_TRUE(label.HasDrawKind(DrawKind::Text));
    EXPECT_TRUE(label.HasDrawKind(DrawKind::Outline));
    EXPECT_FALSE(label.HasDrawKind(DrawKind::Shadow));
    // A copy keeps them; a destroyed component takes its kind with it at the end of the frame.
    GameObject& copy = engine.Instantiate(label);
    EXPECT_TRUE(copy.HasDrawKind(DrawKind::Outline));
    engine.Destroy(*copy.GetComponent<Outline>());
    EXPECT_FALSE(copy.HasDrawKind(DrawKind::Outline));
    EXPECT_TRUE(copy.HasDrawKind(DrawKind::Text));
}

TEST_F(RenderDataTest, MainCameraPrefersTheTaggedEnabledOne) {
    Scene& scene = Load();
    auto& plain = scene.CreateObject("Plain").AddComponent<Camera>();
    GameObject& tagged = scene.CreateObject("Main");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &main);
    // A disabled camera is passed over despite its tag, and the untagged one takes its place.
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &plain);
    // Now the component is enabled but its object is inactive, which must rule it out just the
    // same.
    tagged.SetActive(false);
    main.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &plain);
}

TEST_F(RenderDataTest, CameraScreenPointsRoundTrip) {
    Scene& scene = Load();
    GameObject& object = scene.CreateObject("Cam");
    object.transform().SetPosition({0, 2, -10});
    object.transform().SetEulerAngles({10, 20, 0});
    auto& cam = object.AddComponent<Camera>();
    // A point straight ahead of the camera lands in the middle of the screen whatever the
    // rotation, and z holds its distance along the view, here 5.
    Vector3 centre = cam.WorldToScreenPoint(object.transform().position() + object.transform().forward() * 5);
    EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.y, Screen::height() / 2.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 5, 1e-4f);
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        Vector3 world{1.5f, -0.5f, 3};
        Vector3 screen = cam.WorldToScreenPoint(world);
        // The z from the first conversion has to be passed back in, since x and y alone describe a
        // whole line of points. Both projections are tried because they use that depth
        // differently.
        Vector3 back = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f) << ortho;
        EXPECT_NEAR(back.y, world.y, 1e-3f) << ortho;
        EXPECT_NEAR(back.z, world.z, 1e-3f) << ortho;
    }
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    Image image;
    // Written like a plain field, yet the assignment clamps: 1.5 becomes 1, -0.25 becomes 0 and
    // 0.25 is kept.
    image.fillAmount = 1.5f;
    EXPECT_EQ(image.fillAmount, 1.0f);
    image.fillAmount = -0.25f;
    EXPECT_EQ(image.fillAmount, 0.0f);
    image.fillAmount = 0.25f;
    EXPECT_EQ(image.fillAmount, 0.25f);
}

} // namespace
