#pragma once
// An asset root of the test's own, in a temporary folder, with the sounds, pictures and text
// files (layouts) the test writes into it; the previous root comes back afterwards.

#include "TestFiles.h"

#include <string>

class TestAssets {
public:
    TestAssets();
    ~TestAssets();

    // A silent sound of that length at the asset path `name`.
    void addSound(const std::string& name, double seconds);
    // An opaque PNG of that size at the asset path `name`.
    void addPicture(const std::string& name, int width, int height);
    // A text file (a layout, a sheet) at the asset path `name`.
    void addText(const std::string& name, const std::string& text);
    // With a trailing "/".
    const std::string& root() const { return _folder.path(); }

private:
    TempFolder _folder;
    std::string _previousRoot;
};
