#include "SightChecks.h"

#include "SceneQueries.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/PreferenceStoreText.h"
#include "engine/RenderSettings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "render/SkyLight.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace sim {

namespace {

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Number(float value) {
    return engine::FormatPreferenceFloat(value);
}

std::string Triple(engine::Vector3 v) {
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
}

std::string Within(const Command& c) {
    return c.tolerance ? " within " + Number(*c.tolerance) : "";
}

// Whether `got` is `want`, exactly or within the command's tolerance.
bool Near(double got, double want, const Command& c) {
    return c.tolerance ? std::fabs(got - want) <= *c.tolerance : got == want;
}

// The same for angles in degrees, measured the short way round the circle.
bool NearAngle(float got, float want, const Command& c) {
    double apart = std::fmod(std::fabs(static_cast<double>(got) - want), 360.0);
    apart = std::min(apart, 360.0 - apart);
    return c.tolerance ? apart <= *c.tolerance : apart == 0;
}

bool NearPoint(engine::Vector3 got, const Command& c) {
    return Near(got.x, c.point.x, c) && Near(got.y, c.point.y, c) && Near(got.z, c.point.z, c);
}

// The object the command names, or why there is none (in `outcome.got`).
engine::GameObject* Named(engine::Engine& engine, const Command& c, SightOutcome& outcome) {
    const Lookup found = FindObject(engine, c.subject);
    if (!found.object) {
        outcome.got = found.problem;
    }
    return found.object;
}

} // namespace

SightOutcome CheckCamera(const Command& c) {
    const bool position = c.op == Op::ExpectCameraPosition;
    SightOutcome outcome;
    outcome.expected =
        std::string("the camera's ") + (position ? "position " : "rotation ") + c.written + Within(c);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        outcome.got = "no camera";
        return outcome;
    }
    const engine::Transform& transform = camera->gameObject().transform();
    if (position) {
        outcome.ok = NearPoint(transform.position(), c);
        outcome.got = Triple(transform.position());
        return outcome;
    }
    const engine::Vector3 angles = transform.eulerAngles();
    outcome.ok = NearAngle(angles.x, c.point.x, c) && NearAngle(angles.y, c.point.y, c) &&
                 NearAngle(angles.z, c.point.z, c);
    outcome.got = Triple(angles);
    return outcome;
}

SightOutcome CheckPosition(engine::Engine& engine, const Command& c) {
    SightOutcome outcome;
    outcome.expected = "the position of " + c.subject + " to be " + c.written + Within(c);
    if (engine::GameObject* object = Named(engine, c, outcome)) {
        outcome.ok = NearPoint(object->transform().position(), c);
        outcome.got = Triple(object->transform().position());
    }
    return outcome;
}

namespace {

// The rows of a list's content, top to bottom, a group of rows laid out in one child row by row.
void ListRows(const engine::GameObject& holder, std::vector<const engine::GameObject*>& rows) {
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        const engine::GameObject& row = holder.child(i);
        if (!row.activeSelf()) {
            continue;
        }
        if (row.GetComponent<engine::VerticalLayoutGroup>() && row.childCount() > 0) {
            ListRows(row, rows);
        } else {
            rows.push_back(&row);
        }
    }
}

std::string Box(const engine::ScreenRect& r) {
    return "(" + Number(r.min.x) + ", " + Number(r.min.y) + ") to (" + Number(r.max.x) + ", " +
           Number(r.max.y) + ")";
}

} // namespace

SightOutcome CheckWholeRows(engine::Engine& engine, const Command& c) {
    SightOutcome outcome;
    outcome.expected = "the list " + c.subject + " to show whole rows only";
    engine::GameObject* list = Named(engine, c, outcome);
    if (!list) {
        return outcome;
    }
    if (list->childCount() == 0 || !list->transform().IsRect()) {
        outcome.got = "an object that is no list";
        return outcome;
    }
    const engine::ScreenRect view = engine::ScreenRectOf(list->transform());
    std::vector<const engine::GameObject*> rows;
    ListRows(list->child(0), rows);
    int whole = 0;
    for (const engine::GameObject* row : rows) {
        const engine::ScreenRect r = engine::ScreenRectOf(row->transform());
        if (r.max.y <= view.min.y || r.min.y >= view.max.y) {
            continue;
        }
        if (r.min.y < view.min.y - 0.5f || r.max.y > view.max.y + 0.5f) {
            outcome.got = row->name() + " at " + Box(r) + " cut by the list at " + Box(view);
            return outcome;
        }
        ++whole;
    }
    outcome.ok = whole > 0;
    outcome.got = std::to_string(whole) + " whole rows";
    return outcome;
}

SightOutcome CheckColor(engine::Engine& engine, const Command& c) {
    SightOutcome outcome;
    outcome.expected = "the colour of " + c.subject + " to be " + c.written + Within(c);
    engine::GameObject* object = Named(engine, c, outcome);
    if (!object) {
        return outcome;
    }
    const engine::Graphic* graphic = object->GetComponent<engine::Image>();
    if (!graphic) {
        graphic = object->GetComponent<engine::Text>();
    }
    if (!graphic) {
        outcome.got = "an object without an image or a text";
        return outcome;
    }
    const engine::Color got = graphic->color;
    outcome.ok = Near(got.r, c.color.r, c) && Near(got.g, c.color.g, c) && Near(got.b, c.color.b, c) &&
                 Near(got.a, c.color.a, c);
    outcome.got = Number(got.r) + " " + Number(got.g) + " " + Number(got.b) + " " + Number(got.a);
    return outcome;
}

SightOutcome CheckAnimator(engine::Engine& engine, const Command& c) {
    SightOutcome outcome;
    if (c.op == Op::ExpectAnimatorState) {
        outcome.expected = "the animator of " + c.subject + " in the state " + Quote(c.name);
    } else if (c.op == Op::ExpectAnimatorBool) {
        outcome.expected =
            "the animator boolean " + Quote(c.name) + " of " + c.subject + (c.active ? " true" : " false");
    } else {
        outcome.expected = "the animator trigger " + Quote(c.name) + " of " + c.subject + " fired " +
                           std::to_string(*c.count) + " times";
    }
    engine::GameObject* object = Named(engine, c, outcome);
    if (!object) {
        return outcome;
    }
    const auto* animator = object->GetComponent<engine::Animator>();
    if (!animator) {
        outcome.got = "an object without an animator";
    } else if (c.op == Op::ExpectAnimatorState) {
        outcome.ok = animator->currentState() == c.name;
        outcome.got = Quote(animator->currentState());
    } else if (c.op == Op::ExpectAnimatorBool) {
        outcome.ok = animator->GetBool(c.name) == c.active;
        outcome.got = animator->GetBool(c.name) ? "true" : "false";
    } else {
        const int fired = animator->TriggerCount(c.name);
        outcome.ok = fired == *c.count;
        outcome.got = "fired " + std::to_string(fired) + " times";
    }
    return outcome;
}

SightOutcome CheckParticles(engine::Engine& engine, const Command& c) {
    SightOutcome outcome;
    outcome.expected = "the particles of " + c.subject + (c.active ? " playing" : " stopped");
    if (c.count) {
        outcome.expected += " with " + std::to_string(*c.count) + " alive";
    }
    engine::GameObject* object = Named(engine, c, outcome);
    if (!object) {
        return outcome;
    }
    const auto* particles = object->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        outcome.got = "an object without a particle system";
        return outcome;
    }
    const int alive = static_cast<int>(particles->particles().size());
    outcome.ok = particles->isPlaying() == c.active && (!c.count || alive == *c.count);
    outcome.got = std::string(particles->isPlaying() ? "playing" : "stopped") + " with " +
                  std::to_string(alive) + " alive";
    return outcome;
}

SightOutcome CheckCount(engine::Engine& engine, const Command& c) {
    const std::size_t found = FindAll(engine, c.subject).size();
    SightOutcome outcome;
    outcome.ok = found == static_cast<std::size_t>(*c.count);
    outcome.expected = std::to_string(*c.count) + " objects at " + c.subject;
    outcome.got = std::to_string(found);
    return outcome;
}

SightOutcome CheckSky(const Command& c) {
    SightOutcome outcome;
    outcome.expected = "the sky's " + c.name + " look";
    const std::shared_ptr<engine::Material> sky = engine::RenderSettings::skybox();
    if (!sky) {
        outcome.got = "no sky material";
        return outcome;
    }
    // A sky without an exposure is drawn by day.
    const float exposure = sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : render::kDayExposure;
    const bool night = render::IsNightLight(render::SkyLightAt(exposure));
    outcome.ok = night == (c.name == "night");
    outcome.got = std::string(night ? "night" : "day") + " (exposure " + Number(exposure) + ")";
    return outcome;
}

void WritePositions(engine::Engine& engine, const std::string& path, std::ostream& out) {
    const std::vector<engine::GameObject*> found = FindAll(engine, path);
    out << "positions of " << path << " (" << found.size() << ")\n";
    for (const engine::GameObject* object : found) {
        out << "  " << PathOf(*object) << " " << Triple(object->transform().position()) << " ["
            << ActiveText(*object) << "]\n";
    }
}

} // namespace sim
