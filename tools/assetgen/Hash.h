#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace assetgen {

// FNV-1a, 64 bits: enough to tell a changed recipe or file from an unchanged one.
class Hasher {
public:
    Hasher& add(std::string_view bytes);
    std::string hex() const;

private:
    uint64_t state_ = 0xcbf29ce484222325ull;
};

std::string hashOf(std::string_view bytes);

}  // namespace assetgen
