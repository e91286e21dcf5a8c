#pragma once
// The player's choices that later step scenes need: the cake (0 figure cake, 1 tiered cake), the
// bouquet, and the party effects switched on in the pose scene, in the order they were switched
// on. Process-wide, in memory only: every launch starts from the defaults.

#include <vector>

class FoodData {
public:
    FoodData() = delete;

    static void setCakeIndex(int index) { cakeIndex = index; }
    static int getCakerIndex() { return cakeIndex; }
    static void setFlowerIndex(int index) { flowerIndex = index; }
    static int getFlowerIndex() { return flowerIndex; }

    // An effect switched on is listed once, at the end; one switched off leaves the others in order.
    static void addParticleIndex(int effect);
    static void removeParticleIndex(int effect);

    static int cakeIndex;
    static int flowerIndex;
    // The pose scene empties it when it is created; the eating scene switches on every listed effect.
    static std::vector<int> particleIndexs;
};
