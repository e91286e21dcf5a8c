#pragma once
// The invitation card's pen colours and the background colours, read once from
// "plist/MakeSignature.plist": a dict whose "penColor" and "bgColor" are arrays of "r,g,b" texts.
// Reached through SingleInstance<MakeSignatureReader>.

#include "core/Color.h"
#include "core/Value.h"

#include <string>

class MakeSignatureReader {
public:
    static constexpr const char* kConfigFile = "plist/MakeSignature.plist";

    // Loads the file now; a missing or unreadable file leaves the configuration empty.
    MakeSignatureReader();

    // Colour `index` of "penColor"; black when there is none (see colorAt).
    stage::Color3B getPenColor(int index) const;
    // Colour `index` of "bgColor"; black when there is none.
    stage::Color3B getBgColor(int index) const;

private:
    // Black for a missing key, a value that is not an array, an index outside it, or an entry with
    // fewer than three numbers. Each number keeps its low 8 bits (300 -> 44).
    stage::Color3B colorAt(const std::string& key, int index) const;

    stage::ValueMap config;
};
