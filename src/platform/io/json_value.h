#pragma once
// A parsed JSON document that keeps each number's original text, so that readers can convert
// it straight to the type they need (a float from its own digits, not through a double).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

class JsonValue {
  public:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    // Deeper documents are refused: nothing the game stores nests this far, and the limit
    // keeps hostile input from exhausting the stack.
    static constexpr int kMaxDepth = 128;

    static Result<JsonValue> parse(std::string_view text);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }

    bool boolean() const { return boolean_; }
    // Integer tokens and real tokens: the number as written ("12", "-0.5e3").
    const std::string& numberText() const { return text_; }
    const std::string& string() const { return text_; }
    const std::vector<JsonValue>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }
    // The last member with this key (later duplicates win), or null.
    const JsonValue* find(std::string_view key) const;

    // "a string", "an integer"... for error messages.
    static const char* describe(Kind kind);
    const char* describe() const { return describe(kind_); }

    // Same kind, same texts (numbers as written), same items and members in the same order.
    bool operator==(const JsonValue&) const = default;

  private:
    friend class JsonTreeBuilder;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<Member> members_;
};

}  // namespace gridlock
