#pragma once
// Step progression. The game is a fixed sequence of steps, each named after its chooser button
// and its scene's registered class. A step is playable once unlocked; at most one step is
// pending, the one that becomes unlocked when the player finishes it. The unlock flags and the
// pending step live in the key-value store (they survive restarts); the step list and the
// current step live in memory. Reached through SingleInstance<GameLogic>.
//
// Store keys: one bool per step name (true once unlocked, never set back), and "_willUnlockStep"
// (the pending step, "" when none).

#include <string>
#include <vector>

class GameLogic {
public:
    static constexpr const char* kWillUnlockStepKey = "_willUnlockStep";

    // Takes the first non-empty list only; later calls are ignored. Makes the first step pending
    // while it has never been finished.
    void initStepNames(const std::vector<std::string>& names);
    const std::vector<std::string>& getAllStepNames() const { return _stepNames; }

    void setCurrentStep(const std::string& name) { _currentStep = name; }
    std::string getCurrentStep() const { return _currentStep; }

    bool isStepUnlock(const std::string& name) const;
    std::string getWillUnlockStep() const;
    // Unlocks the pending step, if any, and leaves none pending.
    void unlockStep();
    // Makes the step after the current one pending, unless it is unlocked already or there is
    // none; otherwise the pending step stays as it is.
    void setWillUnlockStep();
    // False for an empty list.
    bool isUnlockAllstep() const;

private:
    void makePending(const std::string& name);

    std::string _currentStep;
    std::vector<std::string> _stepNames;
};
