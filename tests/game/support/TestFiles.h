#pragma once
// Files for tests: a fresh temporary folder removed afterwards, and silent WAV sounds of a given
// length (the recording audio backend reads their length from the header).

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing "/".
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// Writes a mono 8 kHz 16-bit silent WAV of `seconds` at `fullPath`, making its folders.
void writeSilentWav(const std::string& fullPath, double seconds);
