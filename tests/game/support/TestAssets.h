#pragma once
// An asset root of the test's own, in a temporary folder, with the sounds the test writes into
// it; the previous root comes back afterwards.

#include "TestFiles.h"

#include <string>

class TestAssets {
public:
    TestAssets();
    ~TestAssets();

    // A silent sound of that length at the asset path `name`.
    void addSound(const std::string& name, double seconds);

private:
    TempFolder _folder;
    std::string _previousRoot;
};
