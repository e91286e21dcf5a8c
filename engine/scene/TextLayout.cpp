/*
 * Decodes UTF-8 and turns text into glyph positions in whole pixels. layoutText measures the
 * letters once, breaks them into index ranges, computes pen positions for each range and then
 * places the lines in the box. Measuring is done in 26.6 fixed point, 64 units to a pixel, and
 * positions are rounded only at the end so that rounding errors do not add up along a line.
 */
#include "scene/TextLayout.h"

#include "scene/FontFace.h"

#include <algorithm>

namespace stage {

std::u32string decodeUtf8(std::string_view text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces, or -1 for a byte that cannot start
        // a character, which becomes one U+FFFD on its own.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for one, two or three
        // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t codepoint = extra == 0 ? lead : lead & (0x3F >> extra);
        size_t j = i + 1;
        for (; j < text.size() && j <= i + static_cast<size_t>(extra); ++j) {
            const auto next = static_cast<unsigned char>(text[j]);
            if ((next & 0xC0) != 0x80)
                break;
            codepoint = (codepoint << 6) | (next & 0x3F);
        }
        // Smallest code point that needs each length. A longer encoding than necessary is
        // malformed: C0 80 decodes to 0, below 0x80, and becomes U+FFFD.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        const bool complete = j == i + 1 + static_cast<size_t>(extra);
        const bool valid = complete && codepoint >= kSmallest[extra] && codepoint <= 0x10FFFF &&
                           !(codepoint >= 0xD800 && codepoint <= 0xDFFF);
        out.push_back(valid ? codepoint : kReplacement);
        // Resumes at the byte that broke the sequence, so it is not lost: E2 82 41 gives one
        // U+FFFD and then "A".
        i = j;
    }
    return out;
}

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct Letter {
    char32_t codepoint = 0;
    unsigned glyph = 0;
    Pos26_6 advance = 0;
    Pos26_6 kerning = 0;  // with the letter before, when both are on one line
};

struct LineRange {
    size_t begin = 0, end = 0;  // letters, without trailing spaces
};

// Drops "\r", so "\r\n" breaks a line once. A tab is measured as a space, and "\n" stays as a
// letter without advance for breakLines to find. Kerning is stored for the first letter of a line
// too; the later steps ignore it there.
std::vector<Letter> lettersOf(FontFace& face, std::u32string_view text)
{
    std::vector<Letter> letters;
    letters.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'\r')
            continue;
        Letter letter{c, 0, 0, 0};
        if (c != U'\n') {
            letter.glyph = face.glyphIndex(isSpace(c) ? U' ' : c);
            letter.advance = face.advance(letter.glyph);
            if (!letters.empty())
                letter.kerning = face.kerning(letters.back().glyph, letter.glyph);
        }
        letters.push_back(letter);
    }
    return letters;
}

// A range of spaces alone becomes empty but still counts as a line.
LineRange trimmed(const std::vector<Letter>& letters, size_t begin, size_t end)
{
    while (end > begin && isSpace(letters[end - 1].codepoint))
        --end;
    return {begin, end};
}

// Greedy breaking: a line takes words while they fit; a word that does not fit starts the next
// line, and a word wider than the whole line is cut between letters.
std::vector<LineRange> breakLines(const std::vector<Letter>& letters, Pos26_6 maxWidth)
{
    std::vector<LineRange> lines;
    size_t i = 0;
    for (;;) {
        const size_t start = i;
        size_t wordEnd = start;  // end of the last word followed by a space; start when none yet
        Pos26_6 pen = 0;
        size_t j = start;
        bool overflow = false;
        for (; j < letters.size() && letters[j].codepoint != U'\n'; ++j) {
            const Letter& letter = letters[j];
            const Pos26_6 next = pen + (j > start ? letter.kerning : 0) + letter.advance;
            if (isSpace(letter.codepoint)) {
                // Only the first space after a word marks its end; leading spaces do not. Spaces
                // never overflow, they hang past the edge and are trimmed.
                if (j > start && !isSpace(letters[j - 1].codepoint))
                    wordEnd = j;
            } else if (maxWidth > 0 && next > maxWidth && j > start) {
                // Reached only with j > start, so a line takes at least one letter, even in a box
                // narrower than that letter, and the loop advances.
                overflow = true;
                break;
            }
            pen = next;
        }
        if (overflow) {
            // With letters and spaces 10 pixels wide and a box of 40, "ab cd" overflows at "d" and
            // is cut after "ab"; "abcde" has no word end and is cut into "abcd" and "e".
            const size_t cut = wordEnd > start ? wordEnd : j;
            lines.push_back(trimmed(letters, start, cut));
            i = cut;
            while (i < letters.size() && isSpace(letters[i].codepoint))
                ++i;
            continue;
        }
        lines.push_back(trimmed(letters, start, j));
        // Tested after the push, so there is at least one line, and a text ending in "\n" gets an
        // empty last one.
        if (j == letters.size())
            return lines;
        i = j + 1;  // past the "\n"
    }
}

// Pen positions of a line's letters from its start; the last entry is the line's width.
std::vector<Pos26_6> penPositions(const std::vector<Letter>& letters, LineRange line)
{
    std::vector<Pos26_6> pens;
    pens.reserve(line.end - line.begin + 1);
    Pos26_6 pen = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
        // The first letter's kerning refers to a letter on the line before. Advances of 640 and
        // 640 with kerning -64 give 0, 576 and the width 1216.
        if (k > line.begin)
            pen += letters[k].kerning;
        pens.push_back(pen);
        pen += letters[k].advance;
    }
    pens.push_back(pen);
    return pens;
}

// Rounds up so that a box made to fit holds the whole line: 64 units give 1 pixel, 65 give 2.
int ceilToPixels(Pos26_6 v) { return static_cast<int>((v + 63) >> 6); }

// Where a run of `extent` pixels starts in `room` pixels when `halves` halves (0, 1 or 2) of the
// spare room go before it.
int alignedStart(int room, int extent, int halves) { return (room - extent) * halves / 2; }
int halvesBefore(TextHAlignment a) { return a == TextHAlignment::LEFT ? 0 : a == TextHAlignment::CENTER ? 1 : 2; }
int halvesBefore(TextVAlignment a) { return a == TextVAlignment::TOP ? 0 : a == TextVAlignment::CENTER ? 1 : 2; }

}  // namespace

TextLayout layoutText(FontFace& face, std::u32string_view text, const TextLayoutParams& params)
{
    // Must precede the measuring below, since advances, kerning and line metrics are asked of the
    // face at this size.
    face.setPixelSize(params.pixelSize);
    TextLayout layout;
    layout.pixelSize = params.pixelSize;
    layout.width = params.boxWidth;
    layout.height = params.boxHeight;
    if (text.empty())
        return layout;

    const std::vector<Letter> letters = lettersOf(face, text);
    // A width of 0 or less stays so after scaling, which breakLines takes as no wrapping.
    const std::vector<LineRange> lines = breakLines(letters, static_cast<Pos26_6>(params.boxWidth) * 64);
    std::vector<std::vector<Pos26_6>> pens;
    pens.reserve(lines.size());
    int widest = 0;
    for (const LineRange& line : lines) {
        pens.push_back(penPositions(letters, line));
        widest = std::max(widest, ceilToPixels(pens.back().back()));
    }

    // The descender is negative below the baseline. In pixels, ascender 10, descender -3 and a
    // line height of 15 put the first baseline at 10 + (15 - 13) / 2 = 11.
    const LineMetrics metrics = face.lineMetrics();
    const Pos26_6 lineHeight = params.lineHeight > 0 ? toPos26_6(params.lineHeight) : metrics.height;
    const Pos26_6 step = lineHeight + toPos26_6(params.lineSpacing);
    // The font's ascent and descent sit in the middle of a line that is taller or shorter than it.
    const Pos26_6 firstBaseline = metrics.ascender + (lineHeight - (metrics.ascender - metrics.descender)) / 2;
    // Spacing goes between lines, not after the last: three lines of height 20 with spacing 4 take
    // 24 * 2 + 20 = 68.
    const int linesHeight = roundToPixels(step * static_cast<Pos26_6>(lines.size() - 1) + lineHeight);

    layout.lineCount = static_cast<int>(lines.size());
    if (layout.width <= 0)
        layout.width = widest;
    if (layout.height <= 0)
        layout.height = linesHeight;
    // Negative when the lines are higher than the box and not top-aligned, so the first lines
    // begin above its edge.
    const int top = alignedStart(layout.height, linesHeight, halvesBefore(params.vAlign));

    for (size_t n = 0; n < lines.size(); ++n) {
        const int left = alignedStart(layout.width, ceilToPixels(pens[n].back()), halvesBefore(params.hAlign));
        // Each baseline is rounded from the exact sum; adding up rounded steps would let the lines
        // drift.
        const int baseline = top + roundToPixels(firstBaseline + step * static_cast<Pos26_6>(n));
        for (size_t k = lines[n].begin; k < lines[n].end; ++k) {
            // Spaces have already moved the pen of the letters after them and need no glyph.
            if (isSpace(letters[k].codepoint))
                continue;
            layout.glyphs.push_back({letters[k].glyph, left + roundToPixels(pens[n][k - lines[n].begin]), baseline});
        }
    }
    return layout;
}

}  // namespace stage
