#pragma once

#include "engine/Component.h"

namespace engine {

class Button;
class GameObject;

// The consent service's own dialog, drawn in the scene: while it exists, Consent::ShowDialog
// shows the dialog object here. A dismissible dialog shows its close button, which hides it.
class ConsentDialog : public Component {
public:
    GameObject* dialog = nullptr;
    Button* close = nullptr;

    void Awake() override;
    void OnDestroy() override;

    std::string_view TypeName() const override { return "ConsentDialog"; }

private:
    void Present(bool dismissible);

    int presenterId_ = 0;
};

} // namespace engine
