/*
 * Parses the plist once, in the constructor, and answers later colour requests from the map held
 * in memory. Both getters share one lookup, which checks the type and the bounds before it reads,
 * so bad data ends in black.
 */
#include "MakeSignatureReader.h"

#include "NodeHelper.h"

#include "io/Plist.h"

#include <cstdint>
#include <vector>

MakeSignatureReader::MakeSignatureReader()
{
    const stage::Value root = stage::PlistReader::fromFile(kConfigFile);
    // Only a dict at the root is taken over; any other type leaves the map empty, and both getters
    // then return black.
    if (root.getType() == stage::Value::Type::Map)
        config = root.asValueMap();
}

stage::Color3B MakeSignatureReader::getPenColor(int index) const { return colorAt("penColor", index); }

stage::Color3B MakeSignatureReader::getBgColor(int index) const { return colorAt("bgColor", index); }

stage::Color3B MakeSignatureReader::colorAt(const std::string& key, int index) const
{
    const stage::Color3B black = stage::Color3B::BLACK;
    const auto found = config.find(key);
    if (found == config.end() || found->second.getType() != stage::Value::Type::Vector)
        return black;
    const stage::ValueVector& entries = found->second.asValueVector();
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return black;
    const std::vector<int> numbers = NodeHelper::stringToInt(entries[index].asString(), ",");
    // A short entry is a damaged asset: black, rather than a colour made up of what is there.
    if (numbers.size() < 3)
        return black;
    // Masking as unsigned also gives negative numbers a defined result: -1 becomes 255.
    auto channel = [](int number) { return static_cast<uint8_t>(static_cast<unsigned>(number) & 0xffu); };
    return {channel(numbers[0]), channel(numbers[1]), channel(numbers[2])};
}
