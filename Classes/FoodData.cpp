/*
 * Holds the stored choices and searches the effect list before changing it: adding a listed effect
 * keeps its old place, and removing an unlisted one does nothing.
 */
#include "FoodData.h"

#include <algorithm>

int FoodData::cakeIndex = 0;
int FoodData::flowerIndex = 0;
std::vector<int> FoodData::particleIndexs;

void FoodData::addParticleIndex(int effect)
{
    if (std::find(particleIndexs.begin(), particleIndexs.end(), effect) == particleIndexs.end())
        particleIndexs.push_back(effect);
}

void FoodData::removeParticleIndex(int effect)
{
    const auto found = std::find(particleIndexs.begin(), particleIndexs.end(), effect);
    if (found != particleIndexs.end())
        particleIndexs.erase(found);
}
