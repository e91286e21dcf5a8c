#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// A JSON value together with the file and the place in it where it was found, so that every
// complaint about a recipe names both ("assets/pictures/home.json: pictures[2].shapes[0]: ...").
class JsonNode {
public:
    JsonNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
             std::shared_ptr<const std::string> file, std::string where);

    [[noreturn]] void fail(const std::string& what) const;

    const nlohmann::json& raw() const { return *value_; }
    const std::string& file() const { return *file_; }
    const std::string& where() const { return where_; }

    bool isObject() const { return value_->is_object(); }
    bool isArray() const { return value_->is_array(); }
    bool isString() const { return value_->is_string(); }
    bool isNumber() const { return value_->is_number(); }

    bool has(std::string_view key) const;
    JsonNode at(std::string_view key) const;  // required member
    std::optional<JsonNode> find(std::string_view key) const;
    std::vector<JsonNode> items() const;  // array elements
    std::vector<std::pair<std::string, JsonNode>> members() const;

    double number() const;
    double number(std::string_view key, double fallback) const;
    std::string string() const;
    std::string string(std::string_view key, const std::string& fallback) const;
    bool boolean(std::string_view key, bool fallback) const;
    // An array of exactly `count` numbers (any count when 0).
    std::vector<double> numbers(size_t count = 0) const;

    // Rejects members not listed: a misspelt key is an error, never a silent default.
    void allowOnly(std::initializer_list<std::string_view> keys) const;

private:
    JsonNode child(const nlohmann::json& value, std::string where) const;

    std::shared_ptr<const nlohmann::json> document_;
    const nlohmann::json* value_;
    std::shared_ptr<const std::string> file_;
    std::string where_;
};

// Parses a whole file; a syntax error names the file, the line and the column.
JsonNode loadJsonFile(const std::filesystem::path& path, const std::string& shownName);
JsonNode parseJsonText(const std::string& text, const std::string& shownName);

}  // namespace assetgen
