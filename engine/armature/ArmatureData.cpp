/*
 * Looks up bones and movements by name with linear searches, so the first of any duplicates wins
 * and a missing name gives -1 or null. The returned pointers refer into the data's own vectors and
 * are valid only as long as that data lives.
 */
#include "armature/ArmatureData.h"

namespace stage {

int ArmatureData::getBoneIndex(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName)
            return static_cast<int>(i);
    return -1;
}

const BoneData* ArmatureData::getBoneData(const std::string& boneName) const
{
    const int index = getBoneIndex(boneName);
    return index < 0 ? nullptr : &bones[index];
}

const MovementData* AnimationData::getMovement(const std::string& movementName) const
{
    for (const MovementData& movement : movements)
        if (movement.name == movementName)
            return &movement;
    return nullptr;
}

std::vector<std::string> AnimationData::getMovementNames() const
{
    std::vector<std::string> names;
    names.reserve(movements.size());
    for (const MovementData& movement : movements)
        names.push_back(movement.name);
    return names;
}

}  // namespace stage
