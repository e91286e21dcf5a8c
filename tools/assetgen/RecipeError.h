#pragma once

#include <stdexcept>
#include <string>

namespace assetgen {

// A fault in a source file: the message always starts with the file (and where in it), so the
// person who broke a recipe sees which one without reading the generator.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace assetgen
