/*
 * Moves steps from locked through pending to unlocked, asking the key-value store each time
 * instead of caching flags. The store has room for one pending name and makePending overwrites it,
 * so unlockStep has to run before setWillUnlockStep when a step is finished; the other way round,
 * the next step would be unlocked in its place.
 */
#include "GameLogic.h"

#include "io/UserDefault.h"

#include <algorithm>

using stage::UserDefault;

void GameLogic::initStepNames(const std::vector<std::string>& names)
{
    if (!_stepNames.empty() || names.empty())
        return;
    _stepNames = names;
    const std::string& first = _stepNames.front();
    if (!first.empty() && !isStepUnlock(first))
        makePending(first);
}

bool GameLogic::isStepUnlock(const std::string& name) const
{
    return UserDefault::getInstance().getBoolForKey(name, false);
}

std::string GameLogic::getWillUnlockStep() const
{
    return UserDefault::getInstance().getStringForKey(kWillUnlockStepKey, "");
}

void GameLogic::unlockStep()
{
    const std::string pending = getWillUnlockStep();
    if (pending.empty())
        return;
    UserDefault& store = UserDefault::getInstance();
    // The flag and the emptied pending name are written together, with one flush after both.
    store.setBoolForKey(pending, true);
    store.setStringForKey(kWillUnlockStepKey, "");
    store.flush();
}

void GameLogic::setWillUnlockStep()
{
    // With steps A, B, C, current A makes B pending and current C changes nothing. The end test
    // comes first, as an unknown current step has no successor to look at.
    const auto current = std::find(_stepNames.begin(), _stepNames.end(), _currentStep);
    if (current == _stepNames.end() || current + 1 == _stepNames.end())
        return;
    const std::string& next = *(current + 1);
    if (!next.empty() && !isStepUnlock(next))
        makePending(next);
}

bool GameLogic::isUnlockAllstep() const
{
    return !_stepNames.empty() &&
           std::all_of(_stepNames.begin(), _stepNames.end(), [this](const std::string& name) { return isStepUnlock(name); });
}

void GameLogic::makePending(const std::string& name)
{
    UserDefault& store = UserDefault::getInstance();
    store.setStringForKey(kWillUnlockStepKey, name);
    store.flush();
}
