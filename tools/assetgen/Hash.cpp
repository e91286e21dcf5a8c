#include "Hash.h"

#include <cstdio>

namespace assetgen {

Hasher& Hasher::add(std::string_view bytes)
{
    for (unsigned char c : bytes) {
        state_ ^= c;
        state_ *= 0x100000001b3ull;
    }
    // A separator, so ("ab", "c") and ("a", "bc") differ.
    state_ ^= 0xff;
    state_ *= 0x100000001b3ull;
    return *this;
}

std::string Hasher::hex() const
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
    return text;
}

std::string hashOf(std::string_view bytes)
{
    return Hasher().add(bytes).hex();
}

}  // namespace assetgen
