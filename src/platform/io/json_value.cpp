/*
 * Parses JSON text into a tree of values and looks members up in it. The parser sends events to a
 * builder, which keeps a stack of the containers still open: a value goes into the innermost one,
 * under the key reported just before it when that is an object. An event that returns false stops
 * the parse, and the builder keeps the reason for parse() to put into its failure.
 */
#include "platform/io/json_value.h"

#include <nlohmann/json.hpp>

namespace gridlock {

// Builds the tree from nlohmann's SAX events; the number_float event carries the token text.
class JsonTreeBuilder {
  public:
    using json = nlohmann::json;

    explicit JsonTreeBuilder(JsonValue& root) : root_(root) {}

    bool null() { return place(JsonValue{}); }
    bool boolean(bool value) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Bool;
        v.boolean_ = value;
        return place(std::move(v));
    }
    // The text is rebuilt from the parsed value. JSON has no leading zeros or plus signs, so the
    // digits come out as they were; only "-0" turns into "0".
    bool number_integer(json::number_integer_t value) {
        return placeNumber(JsonValue::Kind::Integer, std::to_string(value));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return placeNumber(JsonValue::Kind::Integer, std::to_string(value));
    }
    // An integer too large for 64 bits also arrives as this event, so it is kept as a Real with
    // all its digits.
    bool number_float(json::number_float_t, const json::string_t& text) {
        // The lexer writes the C locale's decimal point into the token; JSON's is always '.'.
        std::string token = text;
        for (char& c : token) {
            // Whatever is not a digit, a sign or an exponent letter can only be the decimal point:
            // "1,5" becomes "1.5".
            bool jsonChar = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E';
            if (!jsonChar) c = '.';
        }
        return placeNumber(JsonValue::Kind::Real, std::move(token));
    }
    bool string(json::string_t& value) {
        JsonValue v;
        v.kind_ = JsonValue::Kind::String;
        v.text_ = std::move(value);
        return place(std::move(v));
    }
    // JSON text has no binary values; the parser's interface asks for the function all the same.
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(JsonValue::Kind::Object); }
    bool key(json::string_t& key) {
        // Held until place() or open() moves it into the member that the next value creates.
        pendingKey_ = std::move(key);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(JsonValue::Kind::Array); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix: the rest says it all.
        if (auto end = error_.find("] ");
            error_.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            error_.erase(0, end + 2);
        return false;
    }

    const std::string& error() const { return error_; }

  private:
    bool placeNumber(JsonValue::Kind kind, std::string text) {
        JsonValue v;
        v.kind_ = kind;
        v.text_ = std::move(text);
        return place(std::move(v));
    }

    // Puts a finished value into its parent (or makes it the root).
    bool place(JsonValue value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return true;
        }
        JsonValue& parent = *stack_.back();
        if (parent.kind_ == JsonValue::Kind::Array)
            parent.items_.push_back(std::move(value));
        else
            parent.members_.emplace_back(std::move(pendingKey_), std::move(value));
        return true;
    }

    bool open(JsonValue::Kind kind) {
        // The stack holds the containers open so far, so 128 nested levels pass and the 129th is
        // refused.
        if (static_cast<int>(stack_.size()) >= JsonValue::kMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
            return false;
        }
        JsonValue v;
        v.kind_ = kind;
        // The container is put into its parent while still empty, and the pointer is taken to it
        // there, since v itself is moved from and its children must land in the tree.
        JsonValue* placed = nullptr;
        if (stack_.empty()) {
            root_ = std::move(v);
            placed = &root_;
        } else {
            JsonValue& parent = *stack_.back();
            if (parent.kind_ == JsonValue::Kind::Array) {
                parent.items_.push_back(std::move(v));
                placed = &parent.items_.back();
            } else {
                parent.members_.emplace_back(std::move(pendingKey_), std::move(v));
                placed = &parent.members_.back().second;
            }
        }
        // Only the innermost open container grows, so pointers to its ancestors stay valid.
        stack_.push_back(placed);
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    JsonValue& root_;
    std::vector<JsonValue*> stack_;
    std::string pendingKey_;
    std::string error_;
};

Result<JsonValue> JsonValue::parse(std::string_view text) {
    JsonValue root;
    JsonTreeBuilder builder(root);
    bool ok = false;
    try {
        // The last two arguments make text after the first value an error and refuse comments.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json, true, false);
    } catch (const std::exception& e) {
        return Failure{std::string("malformed JSON: ") + e.what()};
    }
    if (!ok) {
        if (builder.error().empty()) return Failure{"malformed JSON"};
        return Failure{"malformed JSON: " + builder.error()};
    }
    return root;
}

// Duplicate keys all stay in members_, and the search runs from the back: {"a":1,"a":2} gives 2. A
// value that is not an object has no members and gives null. The pointer leads into this value, so
// it must not outlive it.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

const char* JsonValue::describe(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
            return "an integer";
        case Kind::Real:
            return "a number with a fraction or exponent";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "a value";
}

}  // namespace gridlock
