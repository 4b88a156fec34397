#pragma once

#include "engine/Component.h"
#include "engine/Names.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A small state machine of named animation states, set up by the scene builder. Each frame (after
// the per-frame handlers) it takes the first set trigger that has a transition, then follows the
// booleans (a true boolean holds its state, a false one lets go back to "Idle"), then leaves a
// finished non-looping state for its next one. The renderer reads the state and its time.
class Animator : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Animator;
    Animator();

    // A state of `length` seconds; when it ends without looping it moves on to `next` (empty: stays).
    void AddState(std::string name, float length, bool loop, std::string next = "");
    // Firing `trigger` goes to `toState` from any state.
    void AddTriggerTransition(std::string trigger, std::string toState);
    // While `boolName` is true the animator is in `stateWhileTrue`.
    void AddBoolState(std::string boolName, std::string stateWhileTrue);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // How many times `name` was fired since the animator was made (a set trigger is taken within
    // the frame, so this is what is left to see of it afterwards).
    int TriggerCount(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Goes to a state at once, from its beginning. An unknown name is logged and changes nothing.
    void Play(std::string_view stateName);
    bool HasState(std::string_view name) const;

    const std::string& currentState() const { return state_; }
    // The current state's name as a number (engine::NameId), so that the renderer tells states
    // apart without comparing names each frame.
    int currentStateId() const { return stateId_; }
    bool HasStateId(int id) const;
    float stateTime() const { return stateTime_; }
    // The length in seconds of a state (0 for an unknown one), so the renderer can time its tweens.
    float StateLength(std::string_view name) const;

    void LateUpdate() override;

    std::string_view TypeName() const override { return "Animator"; }

private:
    struct State {
        float length = 0;
        bool loop = true;
        std::string next;
    };
    void Enter(const std::string& name);

    std::map<std::string, State, std::less<>> states_;
    std::vector<std::pair<std::string, std::string>> triggerTransitions_;
    std::vector<std::pair<std::string, std::string>> boolStates_;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::string state_ = "Idle";
    int stateId_ = NameId("Idle");
    std::vector<int> stateIds_; // of the states added
    float stateTime_ = 0;
};

} // namespace engine
