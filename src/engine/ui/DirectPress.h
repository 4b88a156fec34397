#pragma once

// A finger on one object alone, not through the screen: what the headless runner's `press` does
// and what a press of a page element standing for a widget does. The pointer goes down on every
// pointer handler on the object; a frame later it comes up on them, clicks them and clicks the
// object's button. Nothing under or around the object hears it, so it throws no money.

namespace engine {

class GameObject;

enum class DirectPressCheck { Pressable, NoButton, Inactive, NotInteractable };

// Whether a finger could press the object: it is active, it has a button or a pointer handler, and
// its button (if it has one) is enabled and interactable.
DirectPressCheck CheckDirectPress(const GameObject& object);
void PointerDownOn(GameObject& object);
// A handler that hides the object on release leaves nothing to click.
void PointerUpOn(GameObject& object);

} // namespace engine
