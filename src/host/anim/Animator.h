#pragma once
// The parameters of a character's animation (int, float, bool and triggers), set by game code and read by
// the procedural motion that moves the character's parts. A trigger stays set until the motion consumes it
// (or it is reset). An optional current state with a normalised time runs at the animator's speed.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/Component.h"

namespace mm {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

class Animator final : public Component {
public:
    // --- parameters (setting one that does not exist creates it) ---
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Absent parameters read as 0 / false.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    // True while the trigger is set (not consumed).
    bool IsTriggerSet(std::string_view name) const;
    // Answers whether the trigger was set, and clears it.
    bool ConsumeTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    // Frame in which the parameter last changed (-1 for never): lets motion code react to changes.
    long ChangedFrame(std::string_view name) const;
    // Called after every change with the parameter's name.
    std::function<void(const std::string&)> onParameterChanged;

    // --- state ---
    // Enters a state; its normalised time runs from `normalizedTime` by speed / length each second.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    // Number of state lengths played since entering the state (1 = once through).
    float normalizedTime() const { return normalizedTime_; }
    void SetStateLength(const std::string& state, float seconds);
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    void Update() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value;  // ints and bools as numbers
        long changedFrame;
    };
    Parameter& Set(const std::string& name, AnimatorParameterType type, float value);
    const Parameter* Find(std::string_view name) const;

    std::unordered_map<std::string, Parameter> parameters_;
    std::unordered_map<std::string, float> stateLengths_;
    std::string state_;
    float normalizedTime_ = 0.0f;
    float speed_ = 1.0f;
};

}  // namespace mm
