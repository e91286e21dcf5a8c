#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JsonNode.h"

namespace assetgen {

// A picture entry with "each" stands for a family of pictures made from one recipe:
//
//     {"name": "cake/cake{t}/cake{i}.png", "each": {"t": 5, "i": 28},
//      "let": {"w": "{widths[t]}"}, "size": ["{w + 20}", 120], "shapes": [{"use": "{designs[i]}"}]}
//
// Every string of the entry, and of the parts it uses, may hold "{expression}" (see
// TemplateExpression.h); a string that is one expression alone takes the expression's value,
// so numbers and lists can be computed too. Names come from the member's variables, then the
// entry's "let", then the file's "let" (a name may be defined through other names). The shapes
// of a "repeat" with "as" are worked out per copy, with that name counting the copies.

// The values one member of a family sees; works out "{...}" in any part of a recipe.
class MemberValues {
public:
    MemberValues(std::map<std::string, double> variables, std::map<std::string, JsonNode> lets);

    // The node with every "{...}" of its strings replaced; faults name the node's place.
    nlohmann::json substitute(const JsonNode& node);
    nlohmann::json lookup(const std::string& name);
    // These values with some names given new values (a "use" with its own "let"), or with one
    // name counting the copies of a "repeat" ("as").
    std::shared_ptr<MemberValues> with(const JsonNode& let) const;
    std::shared_ptr<MemberValues> with(const std::string& name, double value) const;
    // substitute() as a node of its own, at the same place of the same file.
    JsonNode workOut(const JsonNode& node);
    // Tells these values from others of the same member: the lets given on the way here.
    const std::string& signature() const { return signature_; }

private:
    nlohmann::json expandString(const JsonNode& node);

    std::string signature_;
    std::map<std::string, double> variables_;
    std::map<std::string, JsonNode> lets_;
    std::map<std::string, nlohmann::json> resolved_;
    std::set<std::string> resolving_;
};

// The parts a picture may "use". A part holding "{...}" is worked out the first time it is used
// with the values in force there: a family member's, plus the names every enclosing "use" gave
// in its own "let" (so one part can draw the same design on two tiers of different sizes, and
// the parts it uses see the same names). `worked()` lists what they, and the copies of counted
// repeats (`note`), came to, so the content cache remakes a picture when they change for it.
// One library serves one picture.
class PartLibrary {
public:
    explicit PartLibrary(const std::map<std::string, JsonNode>& parts) : parts_(parts) {}

    struct Found {
        JsonNode part;
        std::shared_ptr<MemberValues> values;  // what the part's own uses go on with
    };
    // `let`: the names this "use" gives the part, if any.
    std::optional<Found> find(const std::string& name, const std::shared_ptr<MemberValues>& values,
                              const std::optional<JsonNode>& let) const;
    void note(const JsonNode& worked) const;
    std::string worked() const;

private:
    const std::map<std::string, JsonNode>& parts_;
    mutable std::map<std::string, JsonNode> worked_;  // by part name and values' signature
    mutable std::string noted_;
};

struct FamilyMember {
    std::string label;  // "i=3, t=0", for messages
    int index = 0;      // place in the family, from 0
    std::shared_ptr<MemberValues> values;

    // The family's entry without "each" and "let", every "{...}" worked out for this member.
    JsonNode entryOf(const JsonNode& family) const;
};

// Members in the order of their variables' names, the last changing fastest. `fileLets` is the
// file's "let".
std::vector<FamilyMember> expandFamily(const JsonNode& entry, const std::map<std::string, JsonNode>& fileLets);

// Whether a JSON value holds "{" in any of its strings.
bool holdsTemplate(const nlohmann::json& value);

}  // namespace assetgen
