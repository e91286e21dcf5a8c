/*
 * Makes and removes temporary folders, and builds WAV files byte by byte in memory before writing
 * them out in one go.
 */
#include "TestFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Lowest byte first, as RIFF stores numbers: 8000 (0x1F40) becomes 40 1F 00 00.
void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Copies exactly four characters and no terminator, which is why "fmt " carries a space.
void putText(std::vector<uint8_t>& out, const char* text)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(text[i]));
}

}  // namespace

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "festoria-game-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    _path = pattern + "/";
}

TempFolder::~TempFolder()
{
    // The overload with an error code reports failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void writeSilentWav(const std::string& fullPath, double seconds)
{
    constexpr uint32_t kRate = 8000;
    // Two bytes per sample: 0.5 s gives 4000 samples, 8000 bytes. Truncating before doubling keeps
    // samples whole.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * kRate) * 2;
    std::vector<uint8_t> wav;
    putText(wav, "RIFF");
    // Counts what follows this field: 36 more header bytes, then the samples.
    putU32(wav, 36 + dataBytes);
    putText(wav, "WAVE");
    putText(wav, "fmt ");
    putU32(wav, 16);
    putU16(wav, 1);  // PCM
    putU16(wav, 1);  // mono
    putU32(wav, kRate);
    putU32(wav, kRate * 2);
    putU16(wav, 2);
    putU16(wav, 16);
    putText(wav, "data");
    putU32(wav, dataBytes);
    wav.resize(wav.size() + dataBytes, 0);

    std::filesystem::create_directories(std::filesystem::path(fullPath).parent_path());
    std::ofstream(fullPath, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                    static_cast<std::streamsize>(wav.size()));
}
