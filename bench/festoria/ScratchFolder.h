#pragma once
// A fresh temporary folder, removed with everything in it afterwards: the benchmarks' writable
// folder, so that they start from a first launch and never touch the player's data.

#include <string>

namespace festoria_bench {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With a trailing "/".
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace festoria_bench
