#pragma once
// A command that cannot be carried out (an unknown target, a finger that is not down, a shot that
// cannot be written): it fails the run at its line.

#include <stdexcept>

namespace festoria::script {

struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace festoria::script
