/*
 * Evaluates an expression while reading it, with no syntax tree in between. Control descends from
 * `sum` through `product`, `unary` and `postfix` to `primary`, so call depth sets precedence, and
 * parentheses, indexes and arguments re-enter at `sum`. Values travel as JSON and are checked as
 * numbers only where arithmetic needs them. Plain names go to the caller's lookup, while names
 * followed by "(" go to `callFunction`. Errors detected here end in `fault`, which throws.
 */
#include "TemplateExpression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Json = nlohmann::json;

// Being `[[noreturn]]`, it lets `callFunction` and `primary` end in a fault without a return
// value.
[[noreturn]] void fault(const std::string& what)
{
    throw std::invalid_argument(what);
}

// Booleans and strings of digits are refused; `where` only labels the message.
double asNumber(const Json& value, const char* where)
{
    if (!value.is_number())
        fault(std::string(where) + " needs a number, not " + value.dump());
    return value.get<double>();
}

// `min` and `max` come first because they take any count from one up. The count is checked before
// the name below, so `foo(1, 2)` is reported as a wrong count, not as an unknown function.
Json callFunction(const std::string& name, const std::vector<double>& args)
{
    auto expect = [&](size_t count) {
        if (args.size() != count)
            fault(name + "() takes " + std::to_string(count) + (count == 1 ? " value" : " values"));
    };
    if (name == "min" || name == "max") {
        if (args.empty())
            fault(name + "() takes at least one value");
        double result = args[0];
        for (double a : args)
            result = name == "min" ? std::min(result, a) : std::max(result, a);
        return result;
    }
    expect(1);
    const double a = args[0];
    if (name == "floor") return std::floor(a);
    if (name == "round") return std::round(a);
    if (name == "abs") return std::fabs(a);
    // Rounding in the conversion leaves sin(180) at about 1e-16 rather than 0;
    // `formatTemplateNumber` still prints that as "0".
    if (name == "sin") return std::sin(a * kPi / 180);
    if (name == "cos") return std::cos(a * kPi / 180);
    if (name == "sqrt") {
        if (a < 0)
            fault("sqrt() of a negative number");
        return std::sqrt(a);
    }
    fault("unknown function \"" + name + "\"");
}

// Recursive descent over the text; every method leaves `pos_` after what it read.
class Parser {
public:
    // Keeps a view and a reference, so both the text and the lookup must outlive the parser.
    Parser(std::string_view text, const NameLookup& lookup) : text_(text), lookup_(lookup) {}

    Json parseAll()
    {
        Json value = sum();
        skipSpace();
        // Leftover text is an error: "2 3" yields 2 and then faults on "3".
        if (pos_ != text_.size())
            fault("unexpected \"" + std::string(text_.substr(pos_)) + "\"");
        return value;
    }

private:
    void skipSpace()
    {
        // The cast matters because `isspace` is undefined for negative values, which bytes of
        // non-ASCII text can be where `char` is signed.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    // Skips spaces even when it returns false, so callers can try one symbol after another, and
    // "floor (2)" is still a call.
    bool take(char c)
    {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Looping instead of recursing groups from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. Without
    // an operator the operand passes through untouched, so it may be a string, list or object.
    Json sum()
    {
        Json value = product();
        while (true) {
            if (take('+'))
                value = asNumber(value, "+") + asNumber(product(), "+");
            else if (take('-'))
                value = asNumber(value, "-") - asNumber(product(), "-");
            else
                return value;
        }
    }

    Json product()
    {
        Json value = unary();
        while (true) {
            if (take('*')) {
                value = asNumber(value, "*") * asNumber(unary(), "*");
            } else if (take('/')) {
                const double left = asNumber(value, "/"), right = asNumber(unary(), "/");
                if (right == 0)
                    fault("division by zero");
                value = left / right;
            } else if (take('%')) {
                const double left = asNumber(value, "%"), right = asNumber(unary(), "%");
                if (right == 0)
                    fault("division by zero");
                // For -1 % 3 the floor of -1/3 is -1, giving -1 + 3 = 2, where `std::fmod` would
                // give -1.
                value = left - right * std::floor(left / right);  // never negative for a positive divisor
            } else {
                return value;
            }
        }
    }

    // The minus applies after any postfix, so -a[0] negates the element, and calling itself allows
    // "--3".
    Json unary()
    {
        if (take('-'))
            return -asNumber(unary(), "-");
        return postfix(primary());
    }

    // list[index], object.key and object[key], as often as they are written (designs[i].frosting).
    Json postfix(Json value)
    {
        while (true) {
            if (take('.')) {
                skipSpace();
                const std::string key = identifier();
                if (key.empty())
                    fault("a name must follow \".\"");
                if (!value.is_object() || !value.contains(key))
                    fault("." + key + " needs an object with \"" + key + "\", not " + value.dump());
                // The element lives inside `value`, so it is copied out before `value` is
                // overwritten.
                value = Json(value[key]);
                continue;
            }
            if (!take('['))
                return value;
            const Json index = sum();
            if (!take(']'))
                fault("missing \"]\"");
            if (value.is_object()) {
                if (!index.is_string() || !value.contains(index.get<std::string>()))
                    fault("[" + index.dump() + "] needs a key of " + value.dump());
                value = Json(value[index.get<std::string>()]);
                continue;
            }
            const double at = asNumber(index, "an index");
            // Written as a negation so that NaN is refused too; the bound also keeps the cast to
            // `long long` below in range.
            if (!(std::fabs(at) < 1e15))
                fault("the index " + formatTemplateNumber(at) + " is out of reach");
            // The empty check also protects the modulo below from a zero size.
            if (!value.is_array() || value.empty())
                fault("[" + formatTemplateNumber(at) + "] needs a list that is not empty, not " + value.dump());
            const long long size = static_cast<long long>(value.size());
            // With three entries, index 4 gives 1 and 1.9 gives 1. Index -1 leaves a remainder of
            // -1, which the next step lifts to 2, the last entry.
            long long wrapped = static_cast<long long>(std::floor(at)) % size;
            if (wrapped < 0)
                wrapped += size;
            value = Json(value[static_cast<size_t>(wrapped)]);
        }
    }

    Json primary()
    {
        skipSpace();
        if (pos_ >= text_.size())
            fault("the expression ends too early");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            Json value = sum();
            if (!take(')'))
                fault("missing \")\"");
            return value;
        }
        // A dot here starts a number such as ".5"; member access is handled in `postfix`, after a
        // value.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::string name = identifier();
            if (!take('('))
                return lookup_(name);
            std::vector<double> args;
            // An empty list, as in "min()", is left for `callFunction` to reject.
            if (!take(')')) {
                do {
                    args.push_back(asNumber(sum(), (name + "()").c_str()));
                } while (take(','));
                if (!take(')'))
                    fault("missing \")\" after the values of " + name + "()");
            }
            return callFunction(name, args);
        }
        fault("unexpected \"" + std::string(text_.substr(pos_)) + "\"");
    }

    // Gathers digits and dots greedily, then insists that `strtod` used them all, so "1.2.3"
    // faults. Exponents are not read: "1e3" gives 1 and leaves "e3" over. The copy is needed
    // because `strtod` wants null-terminated text.
    Json number()
    {
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            ++pos_;
        const std::string digits(text_.substr(start, pos_ - start));
        char* end = nullptr;
        const double value = std::strtod(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size())
            fault("bad number \"" + digits + "\"");
        return value;
    }

    std::string identifier()
    {
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string_view text_;
    const NameLookup& lookup_;
    size_t pos_ = 0;
};

}  // namespace

Json evaluateTemplateExpression(std::string_view text, const NameLookup& lookup)
{
    return Parser(text, lookup).parseAll();
}

std::string formatTemplateNumber(double value)
{
    // Hides rounding noise: 2.9999999999 prints as "3", and -1e-12 as "0" rather than "-0". Larger
    // magnitudes skip this branch, which keeps `llround` in range.
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(std::llround(value)));
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace assetgen
