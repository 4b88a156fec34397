#pragma once

#include "engine/Component.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// A question over the settings panel: its text and two buttons. Nothing happens until the player
// answers; "No" (or the panel closing) forgets the question.
class ConfirmDialog : public engine::Component {
public:
    engine::GameObject* Root = nullptr; // the shade and the box, shown while a question is open
    engine::Text* Question = nullptr;
    engine::Text* Detail = nullptr; // what the answer would bring, under the question
    engine::Button* Yes = nullptr;
    engine::Button* No = nullptr;

    void Awake() override;
    // Shows `question` and `detail`; `onYes` runs once if the player says yes.
    void Ask(std::string question, std::string detail, std::function<void()> onYes);
    void Dismiss();
    bool open() const;
    std::string_view TypeName() const override { return "ConfirmDialog"; }

private:
    void Answer(bool yes);

    std::function<void()> onYes_;
};
