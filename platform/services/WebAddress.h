#pragma once
// Which addresses the desktop may hand to its browser. Only web pages and local files: an address
// of any other kind (javascript:, mailto:, a program's own scheme) could make the opener do
// something other than show a page.

#include <string>

namespace festoria::services {

// True for "http://host...", "https://host..." and "file:///absolute/path" (scheme in any case),
// with no spaces or control characters anywhere.
bool isOpenableAddress(const std::string& address);

// "file://" and the absolute path, with every byte outside letters, digits and "-._~/" written as
// %XX, so a folder with spaces still gives an openable address.
std::string fileAddressFor(const std::string& absolutePath);

}  // namespace festoria::services
