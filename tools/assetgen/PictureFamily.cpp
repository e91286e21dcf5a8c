/*
 * Expands one entry with an "each" into its members and works out the "{...}" expressions in their
 * values. expandFamily counts through the ranges and gives each member a MemberValues with its
 * variables and lets. substitute copies JSON and passes strings to expandString, whose expressions
 * call back into lookup, which may have to substitute a let in turn. MemberValues caches lets it
 * has worked out, and PartLibrary caches parts under their name and the signature, so a change to
 * the values in force must also show in the signature.
 */
#include "PictureFamily.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "TemplateExpression.h"

namespace assetgen {

namespace {

using Json = nlohmann::json;

// Bounds both the ends of a range and the number of members in a family.
constexpr long kMostMembers = 10000;

// Variables are named inside expressions, so their names are held to this form. The casts matter
// because the ctype functions are undefined for negative char values.
bool isIdentifier(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// A node's value put into a document of its own, keeping the file and the place for messages.
JsonNode standalone(Json value, const JsonNode& from, const std::string& where)
{
    auto document = std::make_shared<const Json>(std::move(value));
    // Fetched before the move below, which leaves document empty.
    const Json* root = document.get();
    return JsonNode(std::move(document), root, std::make_shared<const std::string>(from.file()), where);
}

struct Range {
    std::string name;
    int from = 0, to = 0;
};

// Both ends of a range belong to it: a count of 3 becomes 0..2, and [2, 5] has four members. The
// ranges come in the order of members(), by name, and expandFamily counts in that order.
std::vector<Range> readRanges(const JsonNode& each)
{
    std::vector<Range> ranges;
    long members = 1;
    for (const auto& [name, value] : each.members()) {
        if (!isIdentifier(name))
            value.fail("\"" + name + "\" is not a name (letters, digits and _, not starting with a digit)");
        Range range{name};
        auto whole = [&](const JsonNode& node) {
            const double v = node.number();
            // Written as a negation so that NaN would fail as well; the bound also keeps the cast
            // to int within range.
            if (!(std::fabs(v) <= kMostMembers) || v != std::floor(v))
                node.fail("expected a whole number from -" + std::to_string(kMostMembers) + " to " + std::to_string(kMostMembers));
            return static_cast<int>(v);
        };
        if (value.isArray()) {
            const auto bounds = value.items();
            if (bounds.size() != 2)
                value.fail("a range is a count or [first, last]");
            range.from = whole(bounds[0]);
            range.to = whole(bounds[1]);
            if (range.to < range.from)
                value.fail("the last of a range comes before its first");
        } else {
            const int count = whole(value);
            if (count < 1)
                value.fail("a family needs at least one member");
            range.to = count - 1;
        }
        // Checked after every factor, so the product stays small: at most 10000 * 20001 =
        // 200010000 before the check refuses it.
        members *= range.to - range.from + 1;
        if (members > kMostMembers)
            value.fail("a family has at most " + std::to_string(kMostMembers) + " members");
        ranges.push_back(range);
    }
    if (ranges.empty())
        each.fail("\"each\" names at least one variable");
    return ranges;
}

}  // namespace

// Searches nested values but not the keys of objects. An escaped "{{" counts too, because
// expandString has to turn it into a single brace.
bool holdsTemplate(const Json& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>().find('{') != std::string::npos;
    if (value.is_structured()) {
        for (const auto& item : value)
            if (holdsTemplate(item))
                return true;
    }
    return false;
}

MemberValues::MemberValues(std::map<std::string, double> variables, std::map<std::string, JsonNode> lets)
    : variables_(std::move(variables)), lets_(std::move(lets))
{
}

// Variables come first, then lets already worked out, and then a let that is worked out now. Lets
// are thus evaluated on first use, in whatever order they refer to each other.
Json MemberValues::lookup(const std::string& name)
{
    if (auto variable = variables_.find(name); variable != variables_.end())
        return variable->second;
    if (auto done = resolved_.find(name); done != resolved_.end())
        return done->second;
    auto let = lets_.find(name);
    if (let == lets_.end())
        throw std::invalid_argument("unknown name \"" + name + "\"");
    // Holds the names now being worked out. With a as "{b}" and b as "{a}", looking up a leads to
    // b and back to a, where the insert fails and ends the recursion.
    if (!resolving_.insert(name).second)
        throw std::invalid_argument("\"" + name + "\" is defined through itself");
    Json value;
    try {
        value = substitute(let->second);
    } catch (...) {
        // Without this, a later lookup of the same name would report a definition through itself
        // and hide the real error.
        resolving_.erase(name);
        throw;
    }
    resolving_.erase(name);
    return resolved_[name] = std::move(value);
}

// Builds a new object and leaves this one as it is. The new one starts with no resolved lets,
// since replacing one let can change the result of others that refer to it.
std::shared_ptr<MemberValues> MemberValues::with(const JsonNode& let) const
{
    std::map<std::string, JsonNode> lets = lets_;
    for (const auto& [name, value] : let.members()) {
        if (variables_.count(name))
            value.fail("\"" + name + "\" is a variable of \"each\" and keeps its value");
        // An inner let replaces an outer one of the same name.
        lets.insert_or_assign(name, value);
    }
    auto values = std::make_shared<MemberValues>(variables_, std::move(lets));
    values->signature_ = signature_ + "|" + let.raw().dump();
    return values;
}

std::shared_ptr<MemberValues> MemberValues::with(const std::string& name, double value) const
{
    auto values = std::make_shared<MemberValues>(variables_, lets_);
    // May add a name or replace one. lookup asks the variables first, so a let of the same name is
    // hidden.
    values->variables_[name] = value;
    values->signature_ = signature_ + "|" + name + "=" + formatTemplateNumber(value);
    return values;
}

JsonNode MemberValues::workOut(const JsonNode& node)
{
    // The result is a document of its own but keeps the node's path, so later complaints still
    // point into the recipe.
    return standalone(substitute(node), node, node.where());
}

Json MemberValues::substitute(const JsonNode& node)
{
    const Json& raw = node.raw();
    // A value without any "{" is copied whole, which also ends the recursion for numbers, booleans
    // and null.
    if (!holdsTemplate(raw))
        return raw;
    if (raw.is_string())
        return expandString(node);
    Json result = raw.is_array() ? Json::array() : Json::object();
    if (raw.is_array()) {
        for (const auto& item : node.items())
            result.push_back(substitute(item));
    } else {
        // A counted repeat's shapes wait for their copy's count.
        const bool counted = raw.contains("repeat") && raw.contains("as");
        for (const auto& [key, value] : node.members())
            result[key] = counted && key == "shapes" ? value.raw() : substitute(value);
    }
    return result;
}

// Cuts the text into literal and expression pieces, then joins their values. "{{{n}}}" becomes the
// literal "{", the expression n and the literal "}".
Json MemberValues::expandString(const JsonNode& node)
{
    const std::string text = node.string();
    struct Piece {
        bool expression;
        std::string text;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            pieces.push_back({false, std::string(1, c)});  // "{{" and "}}" stand for themselves
            i += 2;
        } else if (c == '{') {
            // The first "}" closes the expression, so an expression cannot contain a brace.
            const size_t close = text.find('}', i);
            if (close == std::string::npos)
                node.fail("\"" + text + "\": a \"{\" without its \"}\"");
            pieces.push_back({true, text.substr(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c == '}') {
            node.fail("\"" + text + "\": a \"}\" without its \"{\"");
        } else {
            const size_t next = text.find_first_of("{}", i);
            const size_t end = next == std::string::npos ? text.size() : next;
            pieces.push_back({false, text.substr(i, end - i)});
            i = end;
        }
    }
    auto evaluate = [&](const std::string& expression) {
        try {
            // lookup can lead back into substitute and this method when the name is a let.
            return evaluateTemplateExpression(expression, [this](const std::string& name) { return lookup(name); });
        } catch (const std::invalid_argument& error) {
            // An unknown name or a circular let arrives here as plain text and leaves with the
            // file and the place added.
            node.fail("\"" + text + "\": " + error.what());
        }
    };
    // A string that is one expression and nothing else keeps the type of its value, so "{n}" can
    // become a number or a list. With any text around it the result is a string.
    if (pieces.size() == 1 && pieces[0].expression)
        return evaluate(pieces[0].text);
    std::string result;
    for (const Piece& piece : pieces) {
        if (!piece.expression) {
            result += piece.text;
            continue;
        }
        const Json value = evaluate(piece.text);
        if (value.is_number())
            result += formatTemplateNumber(value.get<double>());
        else if (value.is_string())
            result += value.get<std::string>();
        else
            node.fail("\"" + text + "\": {" + piece.text + "} is " + value.dump() + ", which only a string of its own can take");
    }
    return result;
}

// Returns the part together with the values that apply inside it, or nullopt for an unknown name.
std::optional<PartLibrary::Found> PartLibrary::find(const std::string& name, const std::shared_ptr<MemberValues>& values,
                                                    const std::optional<JsonNode>& let) const
{
    auto part = parts_.find(name);
    if (part == parts_.end())
        return std::nullopt;
    // Applied even if the part itself holds no template, because the caller gets these values back
    // with it.
    std::shared_ptr<MemberValues> inForce = let ? values->with(*let) : values;
    if (!holdsTemplate(part->second.raw()))
        return Found{part->second, inForce};
    // The signature tells apart uses of one part under different lets or added variables; equal
    // keys share one result.
    const std::string key = name + inForce->signature();
    auto done = worked_.find(key);
    if (done == worked_.end()) {
        JsonNode worked = standalone(inForce->substitute(part->second), part->second, part->second.where());
        done = worked_.emplace(key, std::move(worked)).first;
    }
    return Found{done->second, inForce};
}

void PartLibrary::note(const JsonNode& worked) const
{
    noted_ += worked.raw().dump() + ";";
}

// Covers only the notes and the parts worked out so far, so its text depends on the calls to note
// and find made before it.
std::string PartLibrary::worked() const
{
    std::string text = noted_;
    for (const auto& [name, part] : worked_)
        text += name + "=" + part.raw().dump() + ";";
    return text;
}

// Leaves out "each" and "let", which steer the expansion, and substitutes everything else with
// this member's values. The keys share one MemberValues, so a let used by several of them is
// worked out once.
JsonNode FamilyMember::entryOf(const JsonNode& family) const
{
    Json worked = Json::object();
    for (const auto& [key, value] : family.members()) {
        if (key != "each" && key != "let")
            worked[key] = values->substitute(value);
    }
    return standalone(std::move(worked), family, family.where());
}

std::vector<FamilyMember> expandFamily(const JsonNode& entry, const std::map<std::string, JsonNode>& fileLets)
{
    const std::vector<Range> ranges = readRanges(entry.at("each"));
    std::map<std::string, JsonNode> lets = fileLets;
    // The entry's own lets replace those of the file with the same name.
    if (auto own = entry.find("let")) {
        for (const auto& [name, value] : own->members())
            lets.insert_or_assign(name, value);
    }
    for (const Range& range : ranges) {
        // lookup would always prefer the variable, so a let of that name could never be reached;
        // it is refused here, as it is in with.
        if (auto clash = lets.find(range.name); clash != lets.end())
            clash->second.fail("\"" + range.name + "\" is also a variable of \"each\"");
    }

    std::vector<FamilyMember> members;
    std::vector<int> at;
    for (const Range& range : ranges)
        at.push_back(range.from);
    for (int index = 0;; ++index) {
        std::map<std::string, double> variables;
        std::string label;
        for (size_t v = 0; v < ranges.size(); ++v) {
            variables[ranges[v].name] = at[v];
            label += (v ? ", " : "") + ranges[v].name + "=" + std::to_string(at[v]);
        }
        // The variables belong to this member alone and are moved, while the lets are copied
        // because each member needs them. index runs from 0 whatever the ranges start at.
        members.push_back({label, index, std::make_shared<MemberValues>(std::move(variables), lets)});

        // The next member: the last variable runs fastest.
        size_t v = ranges.size();
        // Works like an odometer: each variable at its last value returns to its first, and the
        // one before it steps on. With a in 0..1 and b in 0..2, a=0, b=2 is followed by a=1, b=0,
        // six members in all. Once every variable is at its last value, v reaches 0 and the loop
        // ends.
        while (v > 0 && at[v - 1] == ranges[v - 1].to) {
            at[v - 1] = ranges[v - 1].from;
            --v;
        }
        if (v == 0)
            break;
        ++at[v - 1];
    }
    return members;
}

}  // namespace assetgen
