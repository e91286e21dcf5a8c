/*
 * Gives read access to a parsed JSON document through nodes that know their place in it.
 * parseJsonText puts the document on the heap, and the nodes reached from its root share ownership
 * of it and of the file name, so a node stays usable after the root it came from is gone. Each
 * step down extends the path text, and the typed readers check the JSON type before they convert.
 * A mismatch ends in fail, which throws RecipeError with the file and the path.
 */
#include "JsonNode.h"

#include <algorithm>

#include "Files.h"
#include "RecipeError.h"

namespace assetgen {

// value must point into document: value_ is a plain pointer, and only document_ keeps its target
// alive.
JsonNode::JsonNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
                   std::shared_ptr<const std::string> file, std::string where)
    : document_(std::move(document)), value_(value), file_(std::move(file)), where_(std::move(where))
{
}

void JsonNode::fail(const std::string& what) const
{
    // The root has an empty path, so its messages run "file: what" without a second colon.
    throw RecipeError(*file_ + ": " + (where_.empty() ? "" : where_ + ": ") + what);
}

JsonNode JsonNode::child(const nlohmann::json& value, std::string where) const
{
    return JsonNode(document_, &value, file_, std::move(where));
}

bool JsonNode::has(std::string_view key) const
{
    // Answers false for a value that is not an object, where find would fail.
    return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::at(std::string_view key) const
{
    auto found = find(key);
    // fail does not return, so found holds a node past this check.
    if (!found)
        fail("missing \"" + std::string(key) + "\"");
    return *found;
}

std::optional<JsonNode> JsonNode::find(std::string_view key) const
{
    if (!value_->is_object())
        fail("expected an object");
    auto it = value_->find(key);
    if (it == value_->end())
        return std::nullopt;
    // "shapes" below "pictures[2]" gets the path "pictures[2].shapes"; a member of the root gets
    // no leading dot.
    return child(*it, (where_.empty() ? "" : where_ + ".") + std::string(key));
}

std::vector<JsonNode> JsonNode::items() const
{
    if (!value_->is_array())
        fail("expected an array");
    std::vector<JsonNode> result;
    for (size_t i = 0; i < value_->size(); ++i)
        result.push_back(child((*value_)[i], where_ + "[" + std::to_string(i) + "]"));
    return result;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::members() const
{
    if (!value_->is_object())
        fail("expected an object");
    std::vector<std::pair<std::string, JsonNode>> result;
    // nlohmann::json keeps object keys sorted, so members come in key order and not in the order
    // of the file.
    for (auto it = value_->begin(); it != value_->end(); ++it)
        result.emplace_back(it.key(), child(it.value(), (where_.empty() ? "" : where_ + ".") + it.key()));
    return result;
}

double JsonNode::number() const
{
    if (!value_->is_number())
        fail("expected a number");
    return value_->get<double>();
}

double JsonNode::number(std::string_view key, double fallback) const
{
    auto found = find(key);
    // The fallback stands in only for an absent key; a value of the wrong type, null included,
    // still fails.
    return found ? found->number() : fallback;
}

std::string JsonNode::string() const
{
    if (!value_->is_string())
        fail("expected a string");
    return value_->get<std::string>();
}

std::string JsonNode::string(std::string_view key, const std::string& fallback) const
{
    auto found = find(key);
    return found ? found->string() : fallback;
}

bool JsonNode::boolean(std::string_view key, bool fallback) const
{
    auto found = find(key);
    if (!found)
        return fallback;
    if (!found->raw().is_boolean())
        found->fail("expected true or false");
    return found->raw().get<bool>();
}

std::vector<double> JsonNode::numbers(size_t count) const
{
    // A count of 0 turns the length check off, so an empty array passes too.
    if (!value_->is_array() || (count && value_->size() != count))
        fail(count ? "expected an array of " + std::to_string(count) + " numbers" : "expected an array of numbers");
    std::vector<double> result;
    for (const auto& item : items())
        result.push_back(item.number());
    return result;
}

void JsonNode::allowOnly(std::initializer_list<std::string_view> keys) const
{
    for (const auto& [key, value] : members()) {
        // Failing on the member's own node makes the path in the message end with the offending
        // key.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            value.fail("unknown key \"" + key + "\"");
    }
}

JsonNode parseJsonText(const std::string& text, const std::string& shownName)
{
    auto document = std::make_shared<nlohmann::json>();
    try {
        *document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // Turn the byte offset into a line and a column a person can go to.
        size_t line = 1, column = 1;
        const size_t end = std::min<size_t>(error.byte ? error.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw RecipeError(shownName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                          ": not valid JSON");
    }
    // Taken before the call, because the move may empty document before another argument is
    // evaluated.
    const nlohmann::json* root = document.get();
    return JsonNode(std::move(document), root, std::make_shared<const std::string>(shownName), "");
}

JsonNode loadJsonFile(const std::filesystem::path& path, const std::string& shownName)
{
    auto text = readFile(path);
    if (!text)
        throw RecipeError(shownName + ": cannot be read");
    return parseJsonText(*text, shownName);
}

}  // namespace assetgen
