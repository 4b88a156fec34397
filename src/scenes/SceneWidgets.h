#pragma once

// Small builders every part of the scene uses: widgets placed from their settings, texts with the
// game's shadow, images, show-for-a-moment animators, materials and particle systems from data.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "scenes/SceneData.h"

#include <memory>
#include <string>

namespace engine {
class Animator;
class Button;
class Scene;
class Image;
class Material;
class ParticleSystem;
class Text;
struct Texture;
class Transform;
} // namespace engine

namespace scenes {

// Places a widget from its settings: "anchor" (or "anchors": [min, max]), "pivot", "position", "size".
void PlaceRect(engine::Transform& t, const SceneData& rect);
// A child widget of the given size at the given anchored position (centre anchors).
engine::GameObject& Widget(engine::GameObject& parent, std::string name, engine::Vector2 size,
                           engine::Vector2 position = {});
// A child widget that covers its parent.
engine::GameObject& Stretched(engine::GameObject& parent, std::string name);
// A root object whose canvas covers the reference screen (its world units are screen pixels),
// drawn above the canvases of lower sorting order.
engine::GameObject& ScreenCanvas(engine::Scene& scene, std::string name, engine::Vector2 screen,
                                 int sortingOrder = 0);
// A child placed from its settings that covers nothing but its rectangle: PlaceRect on a new object.
engine::GameObject& Placed(engine::GameObject& parent, std::string name, const SceneData& rect);
// A pressable image with a centred label "Label" (child 0), placed from its settings.
engine::Button& AddButton(engine::GameObject& parent, std::string name, const SceneData& rect,
                          engine::Color color, std::string label, float fontSize, engine::Color textColor);
// The label AddButton gave `button` (null for a button made otherwise).
engine::Text* ButtonLabel(const engine::Button& button);
// How much larger than their settings the texts of the next scene built are drawn (the player's
// text size: 1, 1.25 or 1.5). Every text shrinks as far as it must to fit its box, down to 70 % of
// the size its settings give.
void SetTextScale(float scale);
float TextScale();
// A bold text, with the game's drop shadow unless `shadow` is false. Texts catch no pointer.
engine::Text& AddText(engine::GameObject& o, float fontSize, engine::Color color, std::string text = {},
                      bool shadow = true);
// An image that catches no pointer until its owner says so.
engine::Image& AddImage(engine::GameObject& o, engine::Color color, float cornerRadius = 0,
                        std::shared_ptr<engine::Texture> sprite = {});
// Titles and bubbles that show for a moment when their trigger "Start" fires.
engine::Animator& AddShowAnimator(engine::GameObject& o, float showFor);
std::shared_ptr<engine::Material> MakeMaterial(const char* shader, engine::Color color, std::string name);
// A particle system from its settings: "rate", "lifetime", "speed", "size", and optionally
// "burst", "duration", "gravity", "loop", "spread" and "box" (the size of the box it emits from).
engine::ParticleSystem& AddParticles(engine::GameObject& o, const SceneData& fx, engine::Color color);

} // namespace scenes
