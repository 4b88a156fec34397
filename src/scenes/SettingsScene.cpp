#include "scenes/SettingsScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "scenes/SceneWidgets.h"
#include "ui/TogVib.h"
#include "ui/TogVol.h"

namespace scenes {

namespace {

using engine::GameObject;

// A round button whose own image is the picture of its state; it starts with the "on" picture,
// which a stored value other than on or off leaves in place.
engine::Button& ToggleButton(GameObject& holder, const char* name, const SceneData& s) {
    GameObject& o = Placed(holder, name, s);
    engine::Image& picture = AddImage(o, engine::Color::White(), 0, engine::Texture::Named(s["on"].String()));
    picture.raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &picture;
    return button;
}

} // namespace

void BuildSettings(GameObject& canvas, const GameData& files) {
    const SceneData data = files.File("settings");
    GameObject& holder = Stretched(canvas, "Settings");
    holder.transform().SetSiblingIndex(1); // over the header, under everything else

    const SceneData volume = data["Volume"];
    engine::Button& sound = ToggleButton(holder, "Volume", volume);
    auto& vol = sound.gameObject().AddComponent<TogVol>();
    vol.VolOn = engine::Texture::Named(volume["on"].String());
    vol.VolOff = engine::Texture::Named(volume["off"].String());
    vol.Volume = &sound.gameObject();
    sound.onClick.AddListener([&vol] { vol.VolumeActive(); });

    const SceneData iphone = data["Iphone"];
    engine::Button& haptics = ToggleButton(holder, "Iphone", iphone);
    auto& vib = haptics.gameObject().AddComponent<TogVib>();
    vib.IphoneVib = engine::Texture::Named(iphone["on"].String());
    vib.IphoneNotVib = engine::Texture::Named(iphone["off"].String());
    vib.Iphone = &haptics.gameObject();
    haptics.onClick.AddListener([&vib] { vib.Vibration(); });
}

} // namespace scenes
