#include "scenes/GameScene.h"

#include "components/DanceMoves.h"
#include "components/FloatingValue.h"
#include "core/CameraManager.h"
#include "core/Clicker.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/ScreenBusy.h"
#include "core/StarZone.h"
#include "economy/BonusManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "scenes/AchievementRows.h"
#include "scenes/BattleNotes.h"
#include "scenes/BoosterScene.h"
#include "scenes/ConverterScene.h"
#include "scenes/MenuScene.h"
#include "scenes/PopupScene.h"
#include "scenes/PropertyRows.h"
#include "scenes/ReduceMotionScene.h"
#include "scenes/RewardsScene.h"
#include "scenes/SceneRefs.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsPanelScene.h"
#include "scenes/SettingsScene.h"
#include "scenes/ShopScene.h"
#include "scenes/StageProps.h"
#include "scenes/StatisticsScene.h"
#include "scenes/TutorialScene.h"
#include "sound/BackgroundMusic.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Locations needed in the settings; entries after the sixth are ignored.
constexpr int kLocationCount = 6;

SceneRefs BuildManagers(engine::Scene& scene, const SceneData& data) {
    // The game manager comes first: it seeds the first-run keys when it wakes.
    SceneRefs r{};
    r.game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    r.game->cheatsActive = data["gameManager"]["cheatsActive"].Bool();
    r.ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
    // Kept as keys: each is read in the player's language when it shows.
    const SceneData phrases = data["phrases"].AtLeast(1);
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        phrases[i].Shown();
        r.ui->phrases.push_back(phrases[i].String());
    }
    r.bonus = &scene.CreateObject("BonusManager").AddComponent<BonusManager>();
    r.tuto = &scene.CreateObject("TutoManager").AddComponent<TutoManager>();
    scene.CreateObject("CameraManager").AddComponent<CameraManager>();
    r.level = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    r.clicker = &scene.CreateObject("Clicker").AddComponent<Clicker>();
    const SceneData clicker = data["clicker"];
    r.clicker->initTimer = clicker["initTimer"].Float();
    r.clicker->maxTimeBtwSwipe = clicker["maxTimeBtwSwipe"].Float();
    r.clicker->BonusColor = clicker["bonusColors"].AtLeast(4).Colors();
    r.clicker->MultiplicatorColor = clicker["multiplicatorColor"].Color();
    return r;
}

// The camera hangs under a rig that is left at its default place. The settings are local to the
// rig, so moving or turning the rig shifts the view without losing the configured position and
// angle.
void BuildCamera(engine::Scene& scene, const SceneData& data) {
    GameObject& rig = scene.CreateObject("CameraRig");
    GameObject& cam = scene.CreateObject("Main Camera", &rig);
    cam.SetTag("MainCamera");
    const SceneData c = data["camera"];
    cam.transform().SetLocalPosition(c["position"].Vec3());
    cam.transform().SetLocalEulerAngles(c["euler"].Vec3());
    cam.AddComponent<engine::Camera>().fieldOfView = c["fieldOfView"].Float();
}

// Makes a sky material and a scenery object for each location. Both are appended in the same turn
// of the loop, so index i in Background and index i in BG belong to the same location; an entry
// added to only one of them would shift the pairs.
void BuildLocations(GameObject& world, const SceneData& data, SceneRefs& r) {
    GameObject& holder = world.AddChild("Locations");
    const SceneData locations = data["locations"].AtLeast(kLocationCount);
    for (std::size_t i = 0; i < kLocationCount; ++i) {
        const SceneData l = locations[i];
        auto sky = MakeMaterial("Skybox/Procedural", l["skyTop"].Color(), "Sky" + l["name"].String());
        sky->SetColor("_HorizonColor", l["skyHorizon"].Color());
        sky->SetColor("_GroundColor", l["ground"].Color());
        sky->SetFloat("_Exposure", 1.42f);
        r.game->Background.push_back(sky);

        GameObject& scenery = holder.AddChild("Location" + std::to_string(i));
        auto& renderer = scenery.AddComponent<engine::MeshRenderer>();
        // The location's name selects the mesh: a location called "Park" needs a mesh called
        // "SceneryPark". A new name in the settings therefore needs a matching mesh.
        renderer.mesh = "Scenery" + l["name"].String();
        auto look = MakeMaterial("Standard", l["accent"].Color(), "Scenery" + l["name"].String());
        look->SetColor("_GroundColor", l["ground"].Color());
        renderer.SetSharedMaterial(look);
        // Each location starts hidden, so one must be switched on before any scenery is seen.
        scenery.SetActive(false);
        r.game->BG.push_back(&scenery);
    }
}

// Builds the character with its animation states, the outfit and mask as its children, and the
// guard. The materials, textures and colours it can change into are stored in the game manager,
// while the renderers start with a neutral look.
void BuildCharacter(GameObject& world, const SceneData& data, SceneRefs& r) {
    const SceneData c = data["character"];
    GameObject& man = world.AddChild("FrontMan");
    man.transform().SetLocalPosition(c["position"].Vec3());
    auto& body = man.AddComponent<engine::MeshRenderer>();
    body.mesh = "Character";
    body.SetSharedMaterial(MakeMaterial("Standard", c["skin"].Color(), "Skin"));
    auto& animator = man.AddComponent<engine::Animator>();
    animator.AddState("Idle", 1.2f, true);
    // Each dance has a trigger of its own name, so firing "Dance2" plays the state "Dance2". The
    // dances, like Salto and Buy below, are given "Idle" as the state that follows them.
    for (const char* move : {"Dance1", "Dance2", "Dance3"}) {
        animator.AddState(move, 0.8f, false, "Idle");
        animator.AddTriggerTransition(move, move);
    }
    animator.AddState("Salto", 0.9f, false, "Idle");
    animator.AddState("Buy", 0.8f, false, "Idle");
    // These two are given no following state and are tied to a bool of their own name instead of a
    // trigger, so whoever sets the bool must also clear it.
    animator.AddState("HeadSpinning", 1.0f, true);
    animator.AddState("Flair", 1.0f, true);
    animator.AddTriggerTransition("Salto", "Salto");
    animator.AddTriggerTransition("Buy", "Buy");
    animator.AddBoolState("Flair", "Flair");
    animator.AddBoolState("HeadSpinning", "HeadSpinning");
    man.AddComponent<DanceMoves>();
    r.game->Player = &man;

    GameObject& outfit = man.AddChild("Outfit");
    auto& outfitRenderer = outfit.AddComponent<engine::MeshRenderer>();
    outfitRenderer.mesh = "Outfit";
    std::vector<Color> outfits = c["outfits"].AtLeast(1).Colors();
    // One material per colour, in the order of the settings, so an outfit's index is also its
    // position in that list.
    for (std::size_t i = 0; i < outfits.size(); ++i) {
        r.game->outfits.push_back(MakeMaterial("Standard", outfits[i], "Outfit" + std::to_string(i)));
    }
    // The grey starting outfit is not put in the list, so no outfit index leads back to it.
    outfitRenderer.SetSharedMaterial(MakeMaterial("Standard", Color::FromBytes(90, 90, 100), "OutfitPlain"));
    r.game->Outfit = &outfit;

    GameObject& mask = man.AddChild("Mask");
    auto& maskRenderer = mask.AddComponent<engine::MeshRenderer>();
    maskRenderer.mesh = "Mask";
    // The manager and the renderer are given the same material, so the manager can change the worn
    // mask without looking up its renderer.
    r.game->Mask = MakeMaterial("Standard", Color::White(), "Mask");
    maskRenderer.SetSharedMaterial(r.game->Mask);
    for (const std::string& symbol : c["symbols"].AtLeast(3).Strings()) {
        r.game->symbols.push_back(engine::Texture::Named(symbol));
    }
    r.game->maskColor = c["maskColors"].AtLeast(1).Colors();

    // Uses the same mesh as the character with another colour. It starts hidden, and no pointer to
    // it is stored here, so its object name and its place under the world are the ways to find it.
    GameObject& guard = world.AddChild("Guard");
    guard.transform().SetLocalPosition(data["guard"]["position"].Vec3());
    auto& guardRenderer = guard.AddComponent<engine::MeshRenderer>();
    guardRenderer.mesh = "Character";
    guardRenderer.SetSharedMaterial(MakeMaterial("Standard", data["guard"]["color"].Color(), "Guard"));
    guard.SetActive(false);
}

// Builds the stage, the crowd and the two lights. The level manager receives only the holders
// "People" and "Light", so the order of the children in them is part of what it can rely on.
void BuildStageAndCrowd(GameObject& world, const SceneData& data, SceneRefs& r) {
    const SceneData s = data["stage"];
    GameObject& stage = world.AddChild("Stage");
    stage.transform().SetLocalPosition(s["position"].Vec3());
    stage.transform().SetLocalScale(s["size"].Vec3());
    auto& renderer = stage.AddComponent<engine::MeshRenderer>();
    renderer.mesh = "Stage";
    auto look = MakeMaterial("Standard", s["color"].Color(), "Stage");
    look->SetColor("_TrimColor", s["trim"].Color());
    renderer.SetSharedMaterial(look);

    const SceneData crowd = data["crowd"];
    int count = crowd["count"].Int();
    // Checked before any person is created, so that a crowd too small for the ten steps stops the
    // build.
    if (count < 10) {
        crowd["count"].Fail("the crowd needs at least one person per step (10)");
    }
    std::vector<Color> colors = crowd["colors"].AtLeast(1).Colors();
    GameObject& people = world.AddChild("People");
    Vector3 first = crowd["first"].Vec3();
    Vector3 step = crowd["step"].Vec3();
    for (int i = 0; i < count; ++i) {
        GameObject& person = people.AddChild("Person" + std::to_string(i));
        // People stand on a straight line at equal distances: with first.x = -2 and step.x = 0.5,
        // person 0 is at -2 and person 4 at 0.
        person.transform().SetLocalPosition(first + step * static_cast<float>(i));
        auto& look2 = person.AddComponent<engine::MeshRenderer>();
        look2.mesh = "Person";
        // Colours repeat when the crowd is larger than the list: with three colours, person 4
        // takes colour 4 % 3 = 1.
        look2.SetSharedMaterial(
            MakeMaterial("Standard", colors[static_cast<std::size_t>(i) % colors.size()], "Person"));
        person.SetActive(false);
    }
    r.level->People = &people;

    const SceneData lights = data["lights"];
    GameObject& holder = world.AddChild("Light");
    // This order makes the stage light child 0 of the holder and the battle light child 1.
    for (const char* name : {"stage", "battle"}) {
        const SceneData l = lights[name];
        GameObject& o = holder.AddChild(std::string(name) == "stage" ? "StageLight" : "BattleLight");
        o.transform().SetLocalPosition(l["position"].Vec3());
        auto& light = o.AddComponent<engine::Light>();
        light.color = l["color"].Color();
        light.range = l["range"].Float();
        // The battle light exists from the start but at intensity 0, so it adds nothing until its
        // intensity is raised.
        light.intensity = std::string(name) == "stage" ? 1.0f : 0.0f;
    }
    r.level->Light = &holder;
}

// Builds the particle effects under one holder and stores them in the clicker. It must run before
// the canvas and the boosters, which use its textures, its bill material and its holder.
void BuildEffects(GameObject& world, const SceneData& data, SceneRefs& r) {
    const SceneData fx = data["effects"];
    GameObject& effects = world.AddChild("Effects");

    // Must stay a direct child of the effects holder: the booster builder finds that holder as the
    // parent of MoneyThrow.
    GameObject& money = effects.AddChild("MoneyThrow");
    const SceneData throwFx = fx["moneyThrow"];
    money.transform().SetLocalPosition(throwFx["position"].Vec3());
    // Starts silent: the object stays active, and the bills fly only once the system is told to
    // play.
    AddParticles(money, throwFx, throwFx["color"].Color()).playOnAwake = false;
    // Two are required because the canvas builder takes texture 0 for the ordinary floating values
    // and texture 1 for the golden ones. Their order in the settings therefore matters.
    std::vector<std::string> textures = data["bills"]["textures"].AtLeast(2).Strings();
    for (const std::string& t : textures) {
        r.clicker->billTexture.push_back(engine::Texture::Named(t));
    }
    // One material serves the thrown bills and, later, the money rain and the bills gun, so
    // changing its texture changes the bills in each of them. It starts with texture 0.
    r.clicker->billMat = MakeMaterial("Standard", Color::White(), "Bill");
    r.clicker->billMat->SetMainTexture(r.clicker->billTexture[0]);
    auto& billRenderer = money.AddComponent<engine::MeshRenderer>();
    billRenderer.mesh = "Bill";
    billRenderer.SetSharedMaterial(r.clicker->billMat);
    r.clicker->MoneyThrow = &money;

    const SceneData smoke = fx["smoke"];
    // Two clouds share one block of settings and differ only in position; positions after the
    // second are ignored.
    for (std::size_t i = 0; i < 2; ++i) {
        GameObject& o = effects.AddChild("Smoke" + std::to_string(i));
        o.transform().SetLocalPosition(smoke["positions"].AtLeast(2)[i].Vec3());
        AddParticles(o, smoke, smoke["color"].Color());
        o.SetActive(false);
        r.clicker->Smoke.push_back(&o);
    }
    const SceneData fire = fx["fire"];
    for (std::size_t i = 0; i < 2; ++i) {
        GameObject& o = effects.AddChild("Fire" + std::to_string(i));
        o.transform().SetLocalPosition(fire["positions"].AtLeast(2)[i].Vec3());
        AddParticles(o, fire, fire["color"].Color());
        // Two inner flames reuse the fire's settings in the inner colour at 0.6 of its size: a
        // fire of size 0.5 gets flames of 0.3. As children they are shown and hidden together with
        // the fire.
        for (int k = 0; k < 2; ++k) {
            GameObject& flame = o.AddChild("Flame" + std::to_string(k));
            AddParticles(flame, fire, fire["innerColor"].Color()).size *= 0.6f;
        }
        o.SetActive(false);
        r.clicker->Fire.push_back(&o);
    }
    const SceneData fw = fx["firework"];
    GameObject& firework = effects.AddChild("Firework");
    firework.transform().SetLocalPosition(fw["position"].Vec3());
    AddParticles(firework, fw, fw["color"].Color());
    firework.SetActive(false);
    r.clicker->Firework = &firework;
}

// Whether a floating value scatters from the finger and thins out along its path, or rises from
// where it was spawned (a cup's payout, from its cup).
enum class Scatter { FromFinger, InPlace };

// The floating value text: a glow (child 0), a bill (child 1) and the value (child 2).
std::unique_ptr<GameObject> FloatingText(const std::string& name, const SceneData& data, Color glow,
                                         const std::shared_ptr<engine::Texture>& bill, Scatter scatter) {
    const SceneData f = data["ui"]["FloatingText"];
    auto t = GameObject::CreateTemplate(name);
    t->transform().MakeRect();
    t->transform().SetSizeDelta(f["size"].Vec2());
    AddImage(Widget(*t, "Glow", f["size"].Vec2()), glow, 40, engine::Texture::Named("Glow"));
    AddImage(Widget(*t, "Bill", f["billSize"].Vec2(), {0, -60}), Color::White(), 6, bill);
    AddText(Widget(*t, "Value", f["size"].Vec2()), f["fontSize"].Float(), data["colors"]["text"].Color());
    auto& value = t->AddComponent<FloatingValue>();
    value.riseSpeed = f["riseSpeed"].Float();
    value.headerBand = f["headerBand"].Float();
    if (scatter == Scatter::FromFinger) {
        const SceneData s = f["scatter"];
        value.spread = s["spread"].Float();
        value.footprint = s["footprint"].Vec2();
        value.spacing = s["spacing"].Float();
        value.spacingFor = s["spacingFor"].Float();
        if (value.spread < 0 || value.footprint.x <= 0 || value.footprint.y <= 0 || value.spacing < 0) {
            s.Fail("spread and spacing must not be below 0, the footprint above 0");
        }
    }
    return t;
}

// A cup's payout: its amount over the cup that paid, clear of the header's counters beside it,
// popping and fading before the cup pays again.
std::unique_ptr<GameObject> CupValueText(const SceneData& data) {
    const SceneData f = data["ui"]["CupValue"];
    const Vector2 size = f["size"].Vec2();
    auto t = GameObject::CreateTemplate("FxUICup");
    t->transform().MakeRect();
    t->transform().SetSizeDelta(size);
    // Glow, coin and value, in the order the thrower finds the value (child 2).
    AddImage(Widget(*t, "Glow", size), Color::FromBytes(249, 202, 36, 90), 40,
             engine::Texture::Named("Glow"));
    const float coin = f["coinSize"].Float();
    AddImage(Widget(*t, "Bill", {coin, coin}, {-size.x / 2 + coin / 2, 0}), Color::White(), 0,
             engine::Texture::Named("Coin"));
    engine::Text& text = AddText(Widget(*t, "Value", {size.x - coin, size.y}, {coin / 2, 0}),
                                 f["fontSize"].Float(), data["colors"]["text"].Color());
    text.bestFit = true;
    text.minFontSize = f["fontSize"].Float() * 0.7f;
    auto& value = t->AddComponent<FloatingValue>();
    value.riseSpeed = f["riseSpeed"].Float();
    value.driftSpeed = 0;
    value.lifetime = f["lifetime"].Float();
    value.fadeFor = f["fadeFor"].Float();
    value.keepInsideSides = true;
    return t;
}

void BuildCanvas(engine::Scene& scene, const SceneData& data, SceneRefs& r) {
    const SceneData ui = data["ui"];
    const SceneData colors = data["colors"];
    const Color white = colors["text"].Color();
    Vector2 screen = data["referenceScreen"].Vec2();

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::EventSystem>();
    // The canvas covers the screen (engine::Canvas): its world space is screen pixels.
    canvas.transform().SetSizeDelta(screen);
    canvas.transform().SetLocalPosition({screen.x / 2, screen.y / 2, 0});
    // Thrown values float in a layer of their own under every other widget, so that the header,
    // the step panel, the boss timer and the phrase bubble stay readable over them.
    r.clicker->Canvas = &Stretched(canvas, "FloatingValues");

    auto label = [&](GameObject& parent, const char* name, engine::Text** into) -> GameObject& {
        GameObject& o = parent.AddChild(name);
        PlaceRect(o.transform(), ui[name]);
        engine::Text& t = AddText(o, ui[name]["fontSize"].Float(), white);
        if (into) {
            *into = &t;
        }
        return o;
    };

    for (const char* cup : {"CupL", "CupR"}) {
        GameObject& o = canvas.AddChild(cup);
        PlaceRect(o.transform(), ui[cup]);
        AddImage(o, colors["cup"].Color(), 24, engine::Texture::Named("Cup"));
        (std::string(cup) == "CupL" ? r.level->CupL : r.level->CupR) = &o;
    }
    r.clicker->CupCanvas = &Stretched(canvas, "CupValues");
    r.level->CupL->SetActive(false);
    GameObject& piggy = canvas.AddChild("PiggyBank");
    PlaceRect(piggy.transform(), ui["PiggyBank"]);
    AddImage(piggy, colors["piggy"].Color(), 50, engine::Texture::Named("PiggyBank"));

    // Star zones twinkle behind the stage display.
    auto star = GameObject::CreateTemplate("Star");
    star->transform().MakeRect();
    AddImage(*star, colors["star"].Color(), 0, engine::Texture::Named("Star"));
    GameObject& starTemplate = scene.AddTemplate(std::move(star));
    const SceneData zones = data["starZones"];
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const SceneData z = zones[i];
        GameObject& o = canvas.AddChild(z["name"].String());
        PlaceRect(o.transform(), z);
        auto& zone = o.AddComponent<StarZone>();
        zone.Star = &starTemplate;
        zone.speed = z["speed"].Float();
        zone.cadence = z["cadence"].Float();
        if (zone.speed <= 0 || zone.cadence <= 0) {
            z.Fail("speed and cadence must be above 0");
        }
        float size = z["starSize"].Float();
        starTemplate.transform().SetSizeDelta({size, size});
    }

    GameObject& stepUI = canvas.AddChild("StepUI");
    PlaceRect(stepUI.transform(), ui["StepUI"]);
    AddImage(stepUI, colors["panel"].Color(), 36);
    Vector2 stepSize = ui["StepUI"]["size"].Vec2();
    auto bar = [&](const char* name, const char* fillName, Color fill, float y,
                   float height) -> engine::Image& {
        GameObject& back = Widget(stepUI, name, {stepSize.x - 80, height}, {0, y});
        AddImage(back, colors["barBack"].Color(), height / 2);
        GameObject& f = Stretched(back, fillName);
        engine::Image& image = AddImage(f, fill, height / 2);
        image.type = engine::Image::Type::Filled;
        image.fillMethod = engine::Image::FillMethod::Horizontal;
        image.fillAmount = 0;
        return image;
    };
    r.level->StepFill = &bar("StepBar", "StepFill", colors["stepFill"].Color(), 10, 56);
    r.level->LevelFill = &bar("LevelBar", "LevelFill", colors["levelFill"].Color(), -58, 26);
    GameObject& need = Widget(stepUI, "MoneyNeed", {stepSize.x - 80, 56}, {0, 10});
    r.level->MoneyNeed = &AddText(need, 44, white);
    r.level->StepUI = &stepUI;

    // The title stays up while the step panel comes back and, into step 9, while the boss timer
    // appears: it stands between the timer and the big titles, narrow enough to pass the piggy bank.
    GameObject& pass = label(canvas, "StepPass", nullptr);
    pass.GetComponent<engine::Text>()->text = ui["StepPass"]["text"].Shown();
    pass.GetComponent<engine::Text>()->color = colors["levelFill"].Color();
    pass.SetActive(false);
    r.level->StepPass = &pass;

    // The boss timer: child 0's child 0 shows the seconds, child 1's child 0 is the bar.
    GameObject& chrono = canvas.AddChild("Chrono");
    PlaceRect(chrono.transform(), ui["Chrono"]);
    AddImage(chrono, colors["panel"].Color(), 30);
    Vector2 chronoSize = ui["Chrono"]["size"].Vec2();
    GameObject& time = Widget(chrono, "Time", {chronoSize.x, chronoSize.y * 0.6f}, {0, chronoSize.y * 0.18f});
    AddText(Stretched(time, "Seconds"), ui["Chrono"]["fontSize"].Float(), white);
    GameObject& chronoBar = Widget(chrono, "Bar", {chronoSize.x - 60, 22}, {0, -chronoSize.y * 0.3f});
    AddImage(chronoBar, colors["barBack"].Color(), 11);
    engine::Image& chronoFill = AddImage(Stretched(chronoBar, "Fill"), colors["chronoFill"].Color(), 11);
    chronoFill.type = engine::Image::Type::Filled;
    chronoFill.fillMethod = engine::Image::FillMethod::Horizontal;
    chrono.SetActive(false);
    r.level->Chrono = &chrono;

    GameObject& boss = canvas.AddChild("BossButton");
    PlaceRect(boss.transform(), ui["BossButton"]);
    engine::Image& bossImage = AddImage(boss, colors["bossButton"].Color(), 40);
    bossImage.raycastTarget = true;
    auto& button = boss.AddComponent<engine::Button>();
    button.targetGraphic = &bossImage;
    LevelManager* level = r.level;
    button.onClick.AddListener([level] { level->MoveToBoss(); });
    // The label shrinks to fit inside the button, whatever its text.
    GameObject& bossLabel = Stretched(boss, "Label");
    bossLabel.transform().SetSizeDelta({-ui["BossButton"]["padding"].Float() * 2, 0});
    AddText(bossLabel, ui["BossButton"]["fontSize"].Float(), white, ui["BossButton"]["text"].Shown())
        .bestFit = true;
    boss.SetActive(false);
    r.level->BossButton = &boss;

    GameObject& phrase = canvas.AddChild("PhraseObject");
    PlaceRect(phrase.transform(), ui["PhraseObject"]);
    AddImage(phrase, white, 60);
    AddShowAnimator(phrase, 2.5f);
    GameObject& phraseText = Stretched(phrase, "PhraseText");
    r.ui->phraseText =
        &AddText(phraseText, ui["PhraseObject"]["fontSize"].Float(), colors["bossButton"].Color(), {}, false);
    AddText(Stretched(phraseText, "Echo"), ui["PhraseObject"]["fontSize"].Float(),
            colors["bossButton"].Color(), {}, false);
    r.ui->PhraseObject = &phrase;

    // Menu buttons: icon as child 0, badge as child 1.
    GameObject& menu = canvas.AddChild("MenuButton");
    PlaceRect(menu.transform(), ui["MenuButton"]);
    std::vector<std::string> names = data["menuButtons"].AtLeast(4).Strings();
    Vector2 menuSize = ui["MenuButton"]["size"].Vec2();
    float spacing = ui["MenuButton"]["spacing"].Float();
    float width = (menuSize.x - spacing * 3) / 4;
    for (std::size_t i = 0; i < 4; ++i) {
        float x = -menuSize.x / 2 + width / 2 + static_cast<float>(i) * (width + spacing);
        GameObject& b = Widget(menu, names[i], {width, menuSize.y}, {x, 0});
        b.SetTag("MenuButton");
        engine::Image& back = AddImage(b, colors["menuButton"].Color(), 34);
        back.raycastTarget = true;
        b.AddComponent<engine::Button>().targetGraphic = &back;
        AddImage(Widget(b, "Icon", {width * 0.55f, menuSize.y * 0.55f}, {0, 8}), white, 18,
                 engine::Texture::Named("Icon" + names[i]));
        GameObject& badge = Widget(b, "Badge", {40, 40}, {width / 2 - 22, menuSize.y / 2 - 22});
        AddImage(badge, colors["badge"].Color(), 20);
        badge.SetActive(false);
    }
    r.tuto->MenuButton = &menu;

    // The tutorial's pointers come last (TutorialScene.cpp); their holder sets the drawing order.
    Stretched(canvas, "Tuto");

    // The black curtain goes under the titles; it is dark when the new-level sequence changes the
    // location, 1.7 s after it falls.
    GameObject& fade = canvas.AddChild("TransNoir");
    PlaceRect(fade.transform(), ui["TransNoir"]);
    AddImage(fade, colors["transition"].Color());
    AddShowAnimator(fade, 2.4f);
    r.ui->TransNoir = &fade;

    auto title = [&](const char* name, GameObject*& into) {
        GameObject& o = label(canvas, name, nullptr);
        o.GetComponent<engine::Text>()->text = ui[name]["text"].Shown();
        // A title of ours may stay longer, to be read.
        AddShowAnimator(o, ui[name].Has("showFor") ? ui[name]["showFor"].Float() : 1.6f);
        into = &o;
    };
    title("BattleText", r.ui->BattleText);
    title("NewLevel", r.ui->NewLevel);
    title("TimesUp", r.ui->TimesUp);
    BuildBattleNotes(canvas, data, r);
    // The title's face: the same words in gold, raised over the white title so it reads as embossed.
    GameObject& face = Stretched(*r.ui->NewLevel, "Subtitle");
    face.transform().SetAnchoredPosition({0, 8});
    AddText(face, ui["NewLevel"]["fontSize"].Float(), colors["levelFill"].Color(),
            ui["NewLevel"]["text"].Shown(), false);

    auto bill = r.clicker->billTexture[0];
    auto goldBill = r.clicker->billTexture[1];
    r.clicker->FxUI = &scene.AddTemplate(
        FloatingText("FxUI", data, Color::FromBytes(46, 204, 113, 90), bill, Scatter::FromFinger));
    r.clicker->FxUICup = &scene.AddTemplate(CupValueText(data));
    r.bonus->MultiplicatorDX = &scene.AddTemplate(FloatingText(
        "MultiplicatorDX", data, Color::FromBytes(255, 215, 0, 110), goldBill, Scatter::FromFinger));
}

// Which frames want drawing in full, told to the engine; on the level's object, beside what it reads.
void WatchBusyStates(const SceneRefs& r) {
    if (!r.level) {
        return;
    }
    auto& busy = r.level->gameObject().AddComponent<ScreenBusy>();
    busy.Level = r.level;
    busy.Menu = r.ui && r.ui->Menu ? &r.ui->Menu->transform() : nullptr;
}

} // namespace

void BuildGameScene(engine::Scene& scene, const GameData& files) {
    const SceneData data = files.File("game");
    SceneRefs refs = BuildManagers(scene, data);
    BuildCamera(scene, data);
    GameObject& world = scene.CreateObject("World");
    BuildLocations(world, data, refs);
    BuildStageAndCrowd(world, data, refs);
    BuildCharacter(world, data, refs);
    BuildEffects(world, data, refs);
    BuildCanvas(scene, data, refs);
    BuildBoosterScene(files.File("boosters"), refs);
    BuildRewards(scene, *scene.FindByPath("Canvas"), files);
    BuildMenuScene(scene, files, refs);
    BuildShopScene(scene, files, refs);
    BuildAchievementRows(files, refs);
    BuildPropertyRows(files, refs);
    BuildStageProps(scene, files, refs);
    GameObject& canvas = *scene.FindByPath("Canvas");
    BuildSettings(canvas, files);
    scene.CreateObject("Music").AddComponent<BackgroundMusic>();
    BuildConverter(canvas, files, refs);
    BuildPopups(scene, canvas, files, refs);
    BuildTutorial(scene, files, refs);
    BuildSettingsPanel(scene, canvas, files);
    WatchBusyStates(refs);
    BuildPlayStatistics(scene);
    BuildReduceMotion(scene);
}

} // namespace scenes
