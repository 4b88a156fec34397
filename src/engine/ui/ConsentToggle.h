#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

namespace engine {

class Image;
class Transform;

// An on/off switch of the consent service's panel for one kind of data use. A press on the
// button of its object flips it; each change tells the listeners the new state and the kind.
// The track takes the on or off colour and the knob slides to its side.
class ConsentToggle : public Component {
public:
    bool isOn = true;
    unsigned kind = 0;
    Image* track = nullptr;
    Transform* knob = nullptr;
    Color onColor = Color::FromBytes(46, 204, 113);
    Color offColor = Color::FromBytes(120, 120, 130);
    float knobTravel = 0; // how far the knob sits from the centre, to the right when on

    using Listener = std::function<void(bool isOn, unsigned kind)>;
    void AddListener(Listener listener);
    void SetIsOn(bool on);
    void Flip() { SetIsOn(!isOn); }

    void Awake() override;
    std::string_view TypeName() const override { return "ConsentToggle"; }

private:
    void Show();

    std::vector<Listener> listeners_;
};

} // namespace engine
