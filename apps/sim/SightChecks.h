#pragma once

// What a player sees beyond texts and keys, as the scenario's expectations read it: the main
// camera's pose, an object's place and colour, its animator, its particles and the sky's look.
// Each check says what was expected and, when it fails, what the scene holds instead.

#include "Scenario.h"

#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace sim {

struct SightOutcome {
    bool ok = false;
    std::string expected;
    std::string got;
};

// expect camera position|rotation: the main camera's world position, or its world rotation as
// Euler angles in degrees (compared on the circle: 359.9 is near 0).
SightOutcome CheckCamera(const Command& c);
// expect position PATH X Y Z [TOLERANCE]: the object's world position.
SightOutcome CheckPosition(engine::Engine& engine, const Command& c);
// expect whole PATH: the list PATH (a masked viewport whose child 0 is its content) shows only whole
// rows, and at least one; a child that lays out rows of its own counts row by row.
SightOutcome CheckWholeRows(engine::Engine& engine, const Command& c);
// expect color PATH R G B A [TOLERANCE]: the colour of the object's image or text.
SightOutcome CheckColor(engine::Engine& engine, const Command& c);
// expect animator PATH bool|trigger|state ...
SightOutcome CheckAnimator(engine::Engine& engine, const Command& c);
// expect particles PATH playing|stopped [ALIVE]
SightOutcome CheckParticles(engine::Engine& engine, const Command& c);
// expect count PATH N: how many objects the path names (FindAll), made at run time ones included.
SightOutcome CheckCount(engine::Engine& engine, const Command& c);
// expect sky day|night: the look the drawing gives the sky's exposure.
SightOutcome CheckSky(const Command& c);

// dump positions PATH: every object the path matches, with its world position.
void WritePositions(engine::Engine& engine, const std::string& path, std::ostream& out);

} // namespace sim
