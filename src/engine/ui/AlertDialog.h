#pragma once

#include "engine/Component.h"
#include "engine/NativeAlert.h"

#include <memory>

namespace engine {

class Button;
class GameObject;
class Text;

// Draws the device's two-button alerts in the scene: while it exists, NativeAlert shows its
// alerts here. The dialog object is shown with the alert's texts and hidden again when a button
// answers it.
class AlertDialog : public Component {
public:
    GameObject* dialog = nullptr;
    Text* title = nullptr;
    Text* message = nullptr;
    Button* buttons[2] = {};
    Text* labels[2] = {};

    void Awake() override;
    void OnDestroy() override;
    bool showing() const { return open_ != nullptr; }

    std::string_view TypeName() const override { return "AlertDialog"; }

private:
    void Present(const std::shared_ptr<Alert>& alert);
    void Answer(int index);

    std::shared_ptr<Alert> open_;
    int presenterId_ = 0;
};

} // namespace engine
