/*
 * Checks addresses against a short list of schemes and builds file addresses that pass the same
 * check. Anything not recognised is refused, so a new kind of address needs its own branch in
 * isOpenableAddress.
 */
#include "services/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace festoria::services {

namespace {

bool hasSpaceOrControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // As a signed char, a byte above 0x7f would be negative and count as a control character;
        // the cast lets UTF-8 text through.
        return byte <= 0x20 || byte == 0x7f;
    });
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool isOpenableAddress(const std::string& address)
{
    if (hasSpaceOrControl(address))
        return false;
    const size_t colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string scheme = lowercase(address.substr(0, colon));
    const std::string rest = address.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // A host must follow the two slashes.
        return startsWith(rest, "//") && rest.size() > 2 && rest.find_first_of("/?#", 2) != 2;
    }
    if (scheme == "file")
        return startsWith(rest, "///");
    return false;
}

std::string fileAddressFor(const std::string& absolutePath)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            address += c;
        } else {
            // A space, 0x20, becomes "%20"; a multi-byte character gets one group per byte.
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0xf];
        }
    }
    return address;
}

}  // namespace festoria::services
