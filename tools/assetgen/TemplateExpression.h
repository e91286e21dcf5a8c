#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace assetgen {

// The arithmetic written inside "{...}" in a picture family: numbers, names, list[index] (the
// index wraps around, so short lists cycle), object.key and object[key], + - * / %,
// parentheses, and the functions floor, round, min, max, abs, sqrt, sin and cos (degrees). A
// value is a number or whatever a list holds (a colour name, a part name, a point, an object
// of such). The caller resolves names.
using NameLookup = std::function<nlohmann::json(const std::string& name)>;

// Throws std::invalid_argument with a message that quotes the fault ("unknown name \"frost\"",
// "division by zero"); `lookup` may throw the same for a name it does not know.
nlohmann::json evaluateTemplateExpression(std::string_view text, const NameLookup& lookup);

// A number as it reads in a file name or a path: 3 as "3", 2.5 as "2.5".
std::string formatTemplateNumber(double value);

}  // namespace assetgen
