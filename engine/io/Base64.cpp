/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions collect a 24-bit group in an integer and slice it with shifts. Decoding looks each
 * character up in a table built at compile time from the same alphabet that encoding uses, so the
 * two cannot drift apart.
 */
#include "io/Base64.h"

#include <array>

namespace stage {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Negative, so that they cannot clash with the sextet values 0 to 63.
constexpr int8_t kInvalid = -1, kSkip = -2, kPad = -3;

constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        table[static_cast<uint8_t>(c)] = kSkip;
    table['='] = kPad;
    return table;
}

constexpr auto kDecodeTable = makeDecodeTable();

}  // namespace

std::string base64Encode(const uint8_t* data, size_t size)
{
    std::string text;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < size)
            group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < size)
            group |= data[i + 2];
        // A single byte 77 makes sextets 19 and 16, so the text is "TQ==".
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=';
        text += i + 2 < size ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;  // sextets in the current group
    bool padded = false;
    for (char c : text) {
        // Without the cast, characters above 127 would give a negative index where char is signed.
        int8_t code = kDecodeTable[static_cast<uint8_t>(c)];
        if (code == kSkip)
            continue;
        if (code == kPad) {
            // Padding only sets a flag; the sextet count decides how many bytes the tail yields,
            // so "TQ" and "TQ==" decode alike.
            padded = true;
            continue;
        }
        if (code == kInvalid || padded)  // nothing but padding and whitespace after padding
            return std::nullopt;
        group = (group << 6) | static_cast<uint32_t>(code);
        if (++count == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // Six bits cannot fill a byte. A count of 0 is fine, so empty text gives an empty vector
    // rather than nothing.
    if (count == 1)
        return std::nullopt;
    // Two sextets hold 12 bits, of which the low 4 are filler: for "TQ", (19 * 64 + 16) >> 4 = 77.
    // Three hold 18 bits with 2 of filler.
    if (count == 2)
        bytes.push_back(static_cast<uint8_t>(group >> 4));
    if (count == 3) {
        bytes.push_back(static_cast<uint8_t>(group >> 10));
        bytes.push_back(static_cast<uint8_t>(group >> 2));
    }
    return bytes;
}

}  // namespace stage
