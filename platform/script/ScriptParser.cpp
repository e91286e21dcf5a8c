/*
 * Turns script text into a list of numbered lines, each with a command or an error. A line is
 * first split into words, then a reader hands these out from the front to functions for commands,
 * conditions, targets and values, which call one another as the grammar nests. Optional settings
 * at the end of a line are taken off the back before the front is read. Wrong syntax is thrown
 * inside and caught for each line, so one bad line does not stop the rest from being parsed.
 */
#include "script/ScriptParser.h"

#include "script/ScriptWords.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace festoria::script {

namespace {

// Stays within this code: thrown by the reader and the parse functions, and turned into the line's
// error text by parseLine.
struct SyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string quotedForMessage(const std::string& text) { return "\"" + text + "\""; }

// Accepts a word only if all of it is one finite number: "12px" is refused because parsing stops
// before its end.
std::optional<double> numberOf(std::string_view text)
{
    // from_chars does not accept a leading plus, so it is dropped first; "+5" reads as 5.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The finite test is needed because from_chars also reads "inf" and "nan". A lone "+" has
    // become empty by now and is refused as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "X,Y" with two numbers.
std::optional<stage::Vec2> pairOf(std::string_view text)
{
    // Splitting at the first comma leaves any further one in the second part, which then is no
    // number, so "1,2,3" is refused.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = numberOf(text.substr(0, comma));
    const auto y = numberOf(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return stage::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// The words of one line, read from the front; trailing options are taken off the back first.
class WordReader {
public:
    // Unread words are those from the read position to the end of the list. Reading moves the
    // position forward and taking an option shortens the list, so the position never passes the
    // end.
    explicit WordReader(std::vector<Word> words) : _words(std::move(words)) {}

    bool atEnd() const { return _next == _end(); }
    const Word* peek() const { return atEnd() ? nullptr : &_words[_next]; }

    // The reference points into the reader's own list and stays usable while further words are
    // read, as reading moves an index and leaves the list alone.
    const Word& next(const char* what)
    {
        if (atEnd())
            throw SyntaxError(std::string("expected ") + what + " at the end of the line");
        return _words[_next++];
    }
    // A keyword is never quoted.
    std::string keyword(const char* what)
    {
        const Word& word = next(what);
        if (word.quoted)
            throw SyntaxError(std::string("expected ") + what + ", found " + quotedForMessage(word.text));
        return word.text;
    }
    void expectKeyword(const std::string& expected)
    {
        // The temporary message text lives until the call has returned, which is long enough for
        // the error built inside it.
        const Word& word = next(quotedForMessage(expected).c_str());
        if (word.quoted || word.text != expected)
            throw SyntaxError("expected " + quotedForMessage(expected) + ", found " + quotedForMessage(word.text));
    }
    double number(const char* what)
    {
        const Word& word = next(what);
        // A quoted number is refused, since quotes mark a text.
        const auto value = word.quoted ? std::nullopt : numberOf(word.text);
        if (!value)
            throw SyntaxError(std::string("expected ") + what + ", found " + quotedForMessage(word.text));
        return *value;
    }
    double seconds() { return nonNegative(number("seconds"), "seconds"); }
    int count(const char* what)
    {
        const Word& word = next(what);
        const auto value = word.quoted ? std::nullopt : numberOf(word.text);
        // The upper bound keeps the conversion to int in range. The test is on the value and not
        // on the spelling, so "3.0" and "1e3" pass as 3 and 1000, while "2.5" is refused.
        if (!value || *value < 0 || *value != std::floor(*value) || *value > 1e9)
            throw SyntaxError(std::string("expected ") + what + " (a whole number), found " + quotedForMessage(word.text));
        return static_cast<int>(*value);
    }
    stage::Vec2 pair(const char* what)
    {
        const Word& word = next(what);
        const auto value = word.quoted ? std::nullopt : pairOf(word.text);
        if (!value)
            throw SyntaxError(std::string("expected ") + what + ", found " + quotedForMessage(word.text));
        return *value;
    }

    // `... NAME VALUE` at the end of the line: takes both off and returns the value.
    std::optional<double> trailingOption(const std::string& name)
    {
        // Both the name and its value must still be unread; a single word left, such as the target
        // in `move in`, is not taken for an option.
        if (_end() - _next < 2)
            return std::nullopt;
        const Word& key = _words[_end() - 2];
        // Only the last two words are looked at. A quoted name is not an option, so quoting lets a
        // node carry the name of one.
        if (key.quoted || key.text != name)
            return std::nullopt;
        const Word& value = _words[_end() - 1];
        const auto number = value.quoted ? std::nullopt : numberOf(value.text);
        if (!number)
            throw SyntaxError("expected a number after " + quotedForMessage(name) + ", found " +
                              quotedForMessage(value.text));
        // The number was already copied out, as this drops the words that the two references above
        // point to.
        _words.resize(_words.size() - 2);
        return *number;
    }

    void expectEnd()
    {
        // Words left over, such as a misspelled option, make the line an error instead of being
        // ignored.
        if (!atEnd())
            throw SyntaxError("unexpected " + quotedForMessage(_words[_next].text));
    }

    static double nonNegative(double value, const char* what)
    {
        if (value < 0)
            throw SyntaxError(std::string(what) + " must not be negative");
        return value;
    }

private:
    size_t _end() const { return _words.size(); }

    std::vector<Word> _words;
    size_t _next = 0;
};

// `picture "PATH"`; an unquoted word after `picture` leaves it a node name.
bool startsPicture(const Word& word, const WordReader& words)
{
    // The word given has already been read, so the peek looks at the one after it without using it
    // up.
    return !word.quoted && word.text == "picture" && words.peek() && words.peek()->quoted;
}

// The forms are tried from the most definite to the plainest: quoted name, picture, point,
// fraction, offset, bare name. Changing the order changes the meaning of words that fit several
// forms.
Target parseTarget(WordReader& words)
{
    const Word& word = words.next("a target");
    // Quotes switch the target syntax off, so a node whose name contains a comma, "@" or "+" can
    // be named by quoting it.
    if (word.quoted)
        return {Target::Kind::Node, word.text, {}};
    if (startsPicture(word, words))
        return {Target::Kind::Picture, words.next("a picture path").text, {}};
    const std::string& text = word.text;
    // The point comes before the offset, so "+5,3" is the point (5, 3) and not an offset without a
    // name.
    if (const auto point = pairOf(text))
        return {Target::Kind::Point, {}, *point};
    if (const size_t at = text.find('@'); at != std::string::npos) {
        const auto fractions = pairOf(std::string_view(text).substr(at + 1));
        if (at == 0 || !fractions)
            throw SyntaxError("expected NAME@FX,FY, found " + quotedForMessage(text));
        return {Target::Kind::NodeFraction, text.substr(0, at), *fractions};
    }
    // A plus at the very front would leave no name before it, so such a word does not count as an
    // offset.
    if (const size_t plus = text.find('+'); plus != std::string::npos && plus > 0) {
        // The offset's own numbers may carry a sign: take the first '+' after which a pair follows.
        for (size_t at = plus; at != std::string::npos; at = text.find('+', at + 1))
            if (const auto offset = pairOf(std::string_view(text).substr(at + 1)))
                return {Target::Kind::NodeOffset, text.substr(0, at), *offset};
    }
    // A comma that fitted no form above is taken for a mistyped point; treating it as a name would
    // report a missing node later, during the run.
    if (text.find(',') != std::string::npos)
        throw SyntaxError("expected a point X,Y, found " + quotedForMessage(text));
    return {Target::Kind::Node, text, {}};
}

Comparison parseComparison(WordReader& words)
{
    const std::string op = words.keyword("=, >= or <=");
    if (op == "=")
        return Comparison::Equal;
    if (op == ">=")
        return Comparison::AtLeast;
    if (op == "<=")
        return Comparison::AtMost;
    throw SyntaxError("expected =, >= or <=, found " + quotedForMessage(op));
}

// The spelling decides the type kept, and with it which getter a store check uses to read the key
// back. Quoted "true" or "5" stay texts.
StoreValue parseStoreValue(WordReader& words)
{
    const Word& word = words.next("a value (true, false, a number or a quoted text)");
    if (word.quoted)
        return word.text;
    if (word.text == "true" || word.text == "false")
        return word.text == "true";
    const auto number = numberOf(word.text);
    if (!number)
        throw SyntaxError("expected true, false, a number or a quoted text, found " + quotedForMessage(word.text));
    // A dot or an exponent makes a float even of a whole value: 5 becomes an int, but 5.0 and 5e0
    // become floats.
    const bool whole = word.text.find_first_of(".eE") == std::string::npos;
    // A whole number outside this range would not fit an int, so 3000000000 becomes a float. The
    // bound is symmetric, so -2147483648 becomes a float too.
    if (whole && std::fabs(*number) <= 2147483647.0)
        return static_cast<int>(*number);
    return static_cast<float>(*number);
}

// `KEY = VALUE`
check::Store parseStoreEntry(WordReader& words)
{
    check::Store entry;
    entry.key = words.next("a key").text;
    // The equals sign must be a word of its own and unquoted.
    words.expectKeyword("=");
    entry.value = parseStoreValue(words);
    return entry;
}

// Reads one condition and leaves the words after it to the caller. Several keywords share a check
// and differ in the negated flag or in a value, so the evaluating side has fewer kinds to handle.
Condition parseCondition(WordReader& words)
{
    const std::string keyword = words.keyword("a condition");
    const auto name = [&] { return words.next("a name").text; };
    const auto pictureOrName = [&](bool negated) -> Condition {
        const Word& word = words.next("a name");
        if (startsPicture(word, words))
            return {check::PictureVisible{words.next("a picture path").text}, negated};
        return {check::NodeVisible{word.text}, negated};
    };

    if (keyword == "not") {
        Condition inner = parseCondition(words);
        // Toggling instead of setting the flag lets negations cancel: `not hidden X` becomes the
        // same as `visible X`, and a double `not` changes nothing.
        inner.negated = !inner.negated;
        return inner;
    }
    if (keyword == "scene")
        return {check::Scene{name()}};
    if (keyword == "visible")
        return pictureOrName(false);
    // `hidden` is `visible` negated, so it is also true when there is no such node or picture at
    // all.
    if (keyword == "hidden")
        return pictureOrName(true);
    if (keyword == "exists")
        return {check::NodeExists{name()}};
    if (keyword == "absent")
        return {check::NodeExists{name()}, true};
    // These two are not negations of one another: the wanted state is part of the check, so a
    // missing node or one that is no widget fails both.
    if (keyword == "enabled" || keyword == "disabled")
        return {check::WidgetEnabled{name(), keyword == "enabled"}};
    if (keyword == "count") {
        check::NodeCount count{name()};
        count.comparison = parseComparison(words);
        count.count = words.count("a count");
        return {count};
    }
    if (keyword == "store")
        return {parseStoreEntry(words)};
    if (keyword == "file")
        return {check::File{name()}};
    if (keyword == "image") {
        check::ImageSize image{name()};
        image.width = words.count("a width in pixels");
        image.height = words.count("a height in pixels");
        return {image};
    }
    if (keyword == "files") {
        check::FileCount files{name()};
        files.comparison = parseComparison(words);
        files.count = words.count("a count");
        return {files};
    }
    if (keyword == "sound")
        return {check::Sound{name()}};
    if (keyword == "music")
        return {check::Music{name()}};
    if (keyword == "dialog")
        return {check::Dialog{words.next("a text").text}};
    if (keyword == "position") {
        check::Position position;
        // The option is looked for before the name is read, so in `position tolerance 10,20` the
        // bare word counts as the option and the line is an error; a node of that name must be
        // quoted. Without the option the check keeps its default tolerance.
        if (const auto tolerance = words.trailingOption("tolerance"))
            position.tolerance = static_cast<float>(WordReader::nonNegative(*tolerance, "tolerance"));
        position.name = name();
        position.position = words.pair("a position X,Y");
        return {position};
    }
    if (keyword == "scale") {
        check::Scale scale;
        if (const auto tolerance = words.trailingOption("tolerance"))
            scale.tolerance = static_cast<float>(WordReader::nonNegative(*tolerance, "tolerance"));
        scale.name = name();
        scale.scale = static_cast<float>(words.number("a scale"));
        return {scale};
    }
    if (keyword == "ended")
        return {check::Ended{}};
    throw SyntaxError("unknown condition " + quotedForMessage(keyword));
}

// Callers pass the command's own default as the fallback, so leaving the option out keeps that
// value. Negative times are refused.
double optionalSeconds(WordReader& words, const char* option, double fallback)
{
    const auto seconds = words.trailingOption(option);
    return seconds ? WordReader::nonNegative(*seconds, "seconds") : fallback;
}

ServiceChoice parseServiceChoice(WordReader& words)
{
    // Both words are read before either is judged, so a wrong service and a wrong answer end in
    // the same message, which lists the valid choices.
    const std::string service = words.keyword("album, permission or ads");
    const std::string answer = words.keyword("an answer");
    if (service == "album" && (answer == "ok" || answer == "fail"))
        return answer == "ok" ? AlbumAnswer::Ok : AlbumAnswer::Fail;
    if (service == "permission" && (answer == "grant" || answer == "deny"))
        return answer == "grant" ? PermissionAnswer::Grant : PermissionAnswer::Deny;
    if (service == "ads") {
        if (answer == "none")
            return AdsAnswer{AdsAnswer::Mode::None};
        if (answer == "fail")
            return AdsAnswer{AdsAnswer::Mode::Fail};
        // The time is required here: `ads show` alone fails with a message that seconds were
        // expected.
        if (answer == "show")
            return AdsAnswer{AdsAnswer::Mode::Show, words.seconds()};
        if (answer == "late")
            return AdsAnswer{AdsAnswer::Mode::Late, words.seconds()};
    }
    throw SyntaxError("unknown services choice " + quotedForMessage(service + " " + answer) +
                      " (album ok|fail, permission grant|deny, ads none|fail|show S|late S)");
}

// Handles the first word and whatever belongs to that command; leftover words are the caller's to
// refuse. Where a command has a time option, it is taken off the back before targets or conditions
// are read.
Command parseCommand(WordReader& words)
{
    const std::string keyword = words.keyword("a command");
    if (keyword == "wait")
        return command::Wait{words.seconds()};
    if (keyword == "until") {
        command::Until until;
        // `within` must go first, as the condition may have a trailing option of its own. In
        // `until position A 10,20 tolerance 3 within 5` removing it puts `tolerance 3` at the end,
        // where the condition looks. With the two options swapped, `within` is left over and the
        // line is an error.
        until.within = optionalSeconds(words, "within", until.within);
        until.condition = parseCondition(words);
        return until;
    }
    if (keyword == "expect")
        return command::Expect{parseCondition(words)};
    if (keyword == "tap")
        return command::Tap{parseTarget(words)};
    if (keyword == "press")
        return command::Press{parseTarget(words)};
    if (keyword == "move") {
        command::Move move;
        move.seconds = optionalSeconds(words, "in", move.seconds);
        move.target = parseTarget(words);
        return move;
    }
    if (keyword == "release")
        return command::Release{};
    if (keyword == "drag") {
        command::Drag drag;
        drag.seconds = optionalSeconds(words, "in", drag.seconds);
        drag.from = parseTarget(words);
        // The first target takes exactly the words it needs, so this `to` separates the two even
        // if a node is itself named "to".
        words.expectKeyword("to");
        drag.to = parseTarget(words);
        return drag;
    }
    if (keyword == "pinch") {
        command::Pinch pinch;
        pinch.seconds = optionalSeconds(words, "in", pinch.seconds);
        pinch.target = parseTarget(words);
        words.expectKeyword("by");
        pinch.factor = static_cast<float>(words.number("a factor"));
        // The fingers end at 40 points times the factor from the centre: at 0 they would meet in
        // one point, and below 0 they would change sides.
        if (pinch.factor <= 0)
            throw SyntaxError("the pinch factor must be above 0");
        return pinch;
    }
    if (keyword == "turn") {
        command::Turn turn;
        turn.seconds = optionalSeconds(words, "in", turn.seconds);
        turn.target = parseTarget(words);
        words.expectKeyword("by");
        turn.degrees = static_cast<float>(words.number("degrees"));
        return turn;
    }
    if (keyword == "key") {
        words.expectKeyword("back");
        return command::KeyBack{};
    }
    if (keyword == "shot")
        return command::Shot{words.next("a file name").text};
    if (keyword == "print") {
        const std::string what = words.keyword("tree, store or files");
        if (what == "tree")
            return command::Print{command::Print::What::Tree};
        if (what == "store")
            return command::Print{command::Print::What::Store};
        if (what == "files")
            return command::Print{command::Print::What::Files};
        throw SyntaxError("expected tree, store or files, found " + quotedForMessage(what));
    }
    if (keyword == "set") {
        const std::string what = words.keyword("multitouch or store");
        if (what == "multitouch") {
            const std::string state = words.keyword("on or off");
            if (state != "on" && state != "off")
                throw SyntaxError("expected on or off, found " + quotedForMessage(state));
            return command::SetMultitouch{state == "on"};
        }
        if (what == "store") {
            // The entry is read with the same rules as a store check, so a value set and then
            // checked with the same spelling has the same type.
            check::Store entry = parseStoreEntry(words);
            return command::SetStore{std::move(entry.key), std::move(entry.value)};
        }
        throw SyntaxError("expected multitouch or store, found " + quotedForMessage(what));
    }
    if (keyword == "services")
        return command::Services{parseServiceChoice(words)};
    throw SyntaxError("unknown command " + quotedForMessage(keyword));
}

}  // namespace

// Gives nothing for a line without words, else a line holding either a command or an error. Syntax
// errors do not leave this function.
std::optional<ScriptLine> parseLine(int number, std::string_view text)
{
    SplitLine split = splitLine(text);
    if (split.words.empty() && split.error.empty())
        return std::nullopt;
    ScriptLine line{number, std::move(split.source), std::nullopt, std::move(split.error)};
    // An error from splitting ends the work here, as the words may be incomplete.
    if (!line.error.empty())
        return line;
    try {
        WordReader words(std::move(split.words));
        Command command = parseCommand(words);
        words.expectEnd();
        // The command is stored only after the end was checked, so a line with surplus words
        // carries an error and no command.
        line.command = std::move(command);
    } catch (const SyntaxError& error) {
        line.error = error.what();
    }
    return line;
}

std::vector<ScriptLine> parseScript(std::string_view text)
{
    std::vector<ScriptLine> lines;
    int number = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // Without a newline the rest becomes empty and the loop ends. A newline at the very end of
        // the text adds no further line.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // The number grows before the line is judged, so lines that give nothing are still
        // counted. In a script with a blank second line, the commands around it are numbered 1 and
        // 3, as in an editor.
        if (auto parsed = parseLine(++number, line))
            lines.push_back(std::move(*parsed));
    }
    return lines;
}

}  // namespace festoria::script
