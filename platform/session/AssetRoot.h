#pragma once
// Where the asset pack is: beside the executable as the build lays it out (<build>/Resources), or
// where `cmake --install` puts it (<prefix>/share/festoria/Resources). No environment variable or
// working folder is needed.

#include <string>

namespace festoria {

// The first pack found for the running executable, or "" when there is none.
std::string findAssetRoot();

}  // namespace festoria
