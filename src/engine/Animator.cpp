#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

Animator::Animator() {
    // Idle exists from the start because a released boolean falls back to it; looping and without
    // a length, it never ends by itself.
    states_.emplace("Idle", State{});
    stateIds_.push_back(stateId_);
}

void Animator::AddState(std::string name, float length, bool loop, std::string next) {
    const int id = NameId(name);
    // Adding a name again replaces its state but must not list its number twice.
    if (std::find(stateIds_.begin(), stateIds_.end(), id) == stateIds_.end()) {
        stateIds_.push_back(id);
    }
    states_[std::move(name)] = State{length, loop, std::move(next)};
}

bool Animator::HasStateId(int id) const {
    return std::find(stateIds_.begin(), stateIds_.end(), id) != stateIds_.end();
}

void Animator::AddTriggerTransition(std::string trigger, std::string toState) {
    triggerTransitions_.emplace_back(std::move(trigger), std::move(toState));
}

void Animator::AddBoolState(std::string boolName, std::string stateWhileTrue) {
    boolStates_.emplace_back(std::move(boolName), std::move(stateWhileTrue));
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.emplace(name);
    if (auto it = triggerCounts_.find(name); it != triggerCounts_.end()) {
        ++it->second;
    } else {
        triggerCounts_.emplace(std::string(name), 1);
    }
}

int Animator::TriggerCount(std::string_view name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) {
        triggers_.erase(it);
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end()) {
        it->second = value;
    } else {
        bools_.emplace(std::string(name), value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::HasState(std::string_view name) const {
    return states_.find(name) != states_.end();
}

float Animator::StateLength(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? 0.0f : it->second.length;
}

void Animator::Play(std::string_view stateName) {
    if (!HasState(stateName)) {
        Log::Error(logs::Scene, "The animator of \"" + gameObject().name() + "\" has no state \"" +
                                    std::string(stateName) + "\"");
        return;
    }
    Enter(std::string(stateName));
}

void Animator::Enter(const std::string& name) {
    if (!HasState(name)) {
        Log::Error(logs::Scene,
                   "The animator of \"" + gameObject().name() + "\" has no state \"" + name + "\"");
        return;
    }
    state_ = name;
    stateId_ = NameId(name);
    stateTime_ = 0;
}

void Animator::LateUpdate() {
    stateTime_ += Time::deltaTime();

    // Registration order decides between several set triggers. Only the one taken is erased; the
    // others stay set for later frames.
    for (const auto& [trigger, to] : triggerTransitions_) {
        if (auto it = triggers_.find(trigger); it != triggers_.end()) {
            triggers_.erase(it);
            Enter(to);
            return;
        }
    }

    const std::string* held = nullptr;
    bool inBoolState = false;
    for (const auto& [name, state] : boolStates_) {
        if (!held && GetBool(name)) {
            held = &state;
        }
        inBoolState = inBoolState || state == state_;
    }
    // A held boolean wins over the end of a state, and it takes the animator back on the first
    // update in which no trigger fires.
    if (held) {
        if (*held != state_) {
            Enter(*held);
        }
        return;
    }
    if (inBoolState) {
        Enter("Idle");
        return;
    }

    auto it = states_.find(state_);
    // A length of 0 never ends. With length 0.5 and frames of 0.2 the state is left at 0.6, and
    // the extra 0.1 is lost because Enter restarts the time at 0.
    if (it != states_.end() && !it->second.loop && it->second.length > 0 && stateTime_ >= it->second.length &&
        !it->second.next.empty()) {
        Enter(it->second.next);
    }
}

} // namespace engine
