#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "utility/Material/ColorMaterial.h"
#include "utility/Pellam.h"
#include "utility/UI/ColorImageUI.h"
#include "utility/UI/FillImageUI.h"
#include "utility/UI/PositionUI.h"
#include "utility/UI/RotationUI.h"
#include "utility/UI/ShakingUI.h"
#include "utility/UtilityLog.h"

#include <memory>
#include <utility>

// The facade's UI and material operations.

namespace PellamUtilities {

using engine::Color;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Pellam.h quotes both messages word for word, so a change here has to be made there too.
constexpr const char* kNotUiElement = "Le composant n'est pas un élément d'UI";
constexpr const char* kNotImage = "Le composant n'est pas une image";

bool IsUiElement(Transform& target) {
    if (!target.IsRect()) {
        engine::Log::Error(kUtilityLog, kNotUiElement);
        return false;
    }
    return true;
}

engine::Image* ImageOf(Transform& target) {
    engine::Image* image = target.gameObject().GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error(kUtilityLog, kNotImage);
    }
    return image;
}

} // namespace

void Pellam::PositionUI(Transform& target, Vector2 endValue, float duration, float delay, Action onComplete) {
    if (IsUiElement(target)) {
        detail::Start<UI::PositionUI>(target, endValue, duration, delay, std::move(onComplete), false);
    }
}
// startValue is not written during the call or the delay: the first write is already one step
// along. From (0, 0) to (100, 0) in 0.5 s with a 0.02 s frame, t is 0.04 and the first position
// shown is (4, 0).
void Pellam::PositionUI(Transform& target, Vector2 startValue, Vector2 endValue, float duration, float delay,
                        Action onComplete) {
    if (IsUiElement(target)) {
        detail::StartFrom<UI::PositionUI>(startValue, target, endValue, duration, delay,
                                          std::move(onComplete), false);
    }
}
void Pellam::PositionAddUI(Transform& target, Vector3 endValue, float duration, float delay,
                           Action onComplete) {
    if (IsUiElement(target)) {
        // The trailing true makes the constructor add the offset to the current anchored position:
        // at (10, 20), an endValue of (5, 0, 7) ends at (15, 20).
        detail::Start<UI::PositionUI>(target, endValue.XY(), duration, delay, std::move(onComplete), true);
    }
}

void Pellam::EulerUI(Transform& target, float endValue, float duration) {
    EulerUI(target, endValue, duration, 0, {});
}
void Pellam::EulerUI(Transform& target, float endValue, float duration, float delay, Action onComplete) {
    if (IsUiElement(target)) {
        detail::Start<UI::RotationUI>(target, endValue, duration, delay, std::move(onComplete), false);
    }
}
void Pellam::EulerUI(Transform& target, float startValue, float endValue, float duration, float delay,
                     Action onComplete) {
    if (IsUiElement(target)) {
        // StartFrom assigns its first argument straight to the operation's startValue, so the
        // angle becomes a rotation here, while endValue goes to the constructor as plain degrees.
        detail::StartFrom<UI::RotationUI>(engine::Quaternion::Euler(0, 0, startValue), target, endValue,
                                          duration, delay, std::move(onComplete), false);
    }
}
void Pellam::EulerAddUI(Transform& target, float endValue, float duration, float delay, Action onComplete) {
    if (IsUiElement(target)) {
        // Differs from the absolute form only in the trailing true.
        detail::Start<UI::RotationUI>(target, endValue, duration, delay, std::move(onComplete), true);
    }
}

void Pellam::ShakingUI(Transform& target, float intensity, std::int32_t nbrOfShake, float totalDuration,
                       float delay, Action onComplete) {
    detail::Start<UI::ShakingUI>(target, intensity, nbrOfShake, totalDuration, delay, std::move(onComplete));
}

// Keeps red, green and blue equal at both ends so that only alpha moves: (0.2, 0.4, 0.6, 1) with
// opacity 0 fades to (0.2, 0.4, 0.6, 0). The whole colour is still written each frame, so a tint
// set meanwhile by other code is overwritten.
void Pellam::OpacityImage(Transform& target, float opacity, float duration, float delay, Action onComplete) {
    if (engine::Image* image = ImageOf(target)) {
        Color c = image->color;
        detail::Start<UI::ColorImageUI>(*image, Color{c.r, c.g, c.b, opacity}, duration, delay,
                                        std::move(onComplete));
    }
}
void Pellam::ColorImageUI(Transform& target, Color endValue, float duration, float delay, Action onComplete) {
    if (engine::Image* image = ImageOf(target)) {
        detail::Start<UI::ColorImageUI>(*image, endValue, duration, delay, std::move(onComplete));
    }
}
void Pellam::ColorImageUI(Transform& target, Color startValue, Color endValue, float duration, float delay,
                          Action onComplete) {
    if (engine::Image* image = ImageOf(target)) {
        detail::StartFrom<UI::ColorImageUI>(startValue, *image, endValue, duration, delay,
                                            std::move(onComplete));
    }
}

void Pellam::GradientImageUI(Transform& target, const Gradient& gradient, float delay, Action onComplete,
                             UI::GradientUI::GradientType gradientType) {
    if (engine::Image* image = ImageOf(target)) {
        // The operation takes its gradient by value, so the caller may change or destroy its own
        // once the call returns. Note that the type comes before the delay here, the reverse of
        // the facade's order.
        detail::Start<UI::GradientUI>(*image, gradient, gradientType, delay, std::move(onComplete));
    }
}

void Pellam::FillImageUI(Transform& target, float duration, float delay, Action onComplete) {
    if (engine::Image* image = ImageOf(target)) {
        // The 0 is not applied up front: with a delay, the image keeps its old fill until the
        // first step.
        detail::Start<UI::FillImageUI>(*image, 0.0f, 1.0f, duration, delay, std::move(onComplete));
    }
}
// Three plain numbers select this overload; two mean duration and delay. (0.2, 0.8, 0.5) fills
// from 0.2 to 0.8 in half a second, while (2, 1) fills from 0 to 1 in two seconds after waiting
// one.
void Pellam::FillImageUI(Transform& target, float startValue, float endValue, float duration, float delay,
                         Action onComplete) {
    if (engine::Image* image = ImageOf(target)) {
        detail::Start<UI::FillImageUI>(*image, startValue, endValue, duration, delay, std::move(onComplete));
    }
}

void Pellam::OpacityMaterial(Transform& target, float opacity, float duration, float delay,
                             Action onComplete) {
    engine::MeshRenderer* renderer = target.gameObject().GetComponent<engine::MeshRenderer>();
    // Folds a missing renderer and a missing material into one null, so a single test covers both.
    // Unlike the image calls, this one returns without logging.
    std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    if (!material) {
        return; // nothing to fade: there is no material to read the colour from
    }
    Color c = material->color();
    detail::Start<Material::ColorMaterial>(target, Color{c.r, c.g, c.b, opacity}, duration, delay,
                                           std::move(onComplete));
}
void Pellam::ColorMaterial(Transform& target, Color endValue, float duration, float delay,
                           Action onComplete) {
    // Hands over the transform itself; no renderer or material is looked up at this point.
    detail::Start<Material::ColorMaterial>(target, endValue, duration, delay, std::move(onComplete));
}
void Pellam::ColorMaterial(Transform& target, Color StartValue, Color endValue, float totalDuration,
                           float delay, Action onComplete) {
    // The start colour leads the argument list because StartFrom takes it apart from the
    // constructor's arguments, which begin at target.
    detail::StartFrom<Material::ColorMaterial>(StartValue, target, endValue, totalDuration, delay,
                                               std::move(onComplete));
}

std::shared_ptr<engine::Material>
Pellam::GradientMaterialCreator(const Gradient& gradient, GradientCreator::GradientType gradientType) {
    // The creator is a temporary that is gone when the statement ends; only the shared pointer to
    // the material goes back to the caller.
    return GradientCreator(gradient, gradientType).ExecuteReturn();
}

} // namespace PellamUtilities
