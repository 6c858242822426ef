/*
 * Turns the text of one statement into a Statement, or into a one-line reason why not.
 * ParseStatement() first has the whole text cut into tokens, then lets a Cursor walk them along
 * the shape that the first word picks, and last checks the table name and the values. Each stage
 * reports a failure as a non-empty string, and the first failure ends the parse, so a caller gets
 * a Statement only when every stage has passed. Tokens keep their offset in the text, which is how
 * a message can name the character where the shape broke.
 */
#include "statement.h"

#include <vector>

namespace taskserver {

namespace {

struct Token {
    enum class Kind { Word, String, Symbol };
    Kind kind;
    std::string text;  // a string's value, quotes undone
    std::size_t at;    // offset in the statement, for messages
};

// Compares ranges instead of asking the C library, so the locale has no say and a negative char
// simply does not match. tokenize() and TableNameProblem() both rely on it and must agree on what
// a name is made of.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Folds only ASCII a to z, so "Select" equals "SELECT" while bytes above 0x7F must match exactly.
// The size test comes first because the loop indexes b by the length of a.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
        if (x != y) return false;
    }
    return true;
}

// The longest accepted shape has 17 tokens; a longer text is refused before it is read whole.
constexpr std::size_t kMaxTokens = 17;

// Offsets count bytes from 0, messages count from 1: offset 0 reads "at character 1". A character
// of several UTF-8 bytes moves the number by more than one.
std::string at(std::size_t offset) {
    return " at character " + std::to_string(offset + 1);
}

std::string shown(char c) {
    // As a signed char, a byte from 0x80 up would be negative and index kHex out of range. Byte
    // 0xC3 gives kHex[12] and kHex[3], "byte 0xc3".
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("character '") + c + "'";
    static const char* const kHex = "0123456789abcdef";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

// Splits the text into words, strings and the symbols * ( ) , =. Empty on success.
std::string tokenize(std::string_view text, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Whitespace is skipped before the token limit is tested, so blanks after the last allowed
        // token do no harm.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (tokens.size() == kMaxTokens) {
            return "too long for any accepted statement" + at(i);
        } else if (isWordChar(c)) {
            std::size_t start = i;
            while (i < text.size() && isWordChar(text[i]))
                ++i;
            tokens.push_back(
                {Token::Kind::Word, std::string(text.substr(start, i - start)), start});
        } else if (c == '\'') {
            // The token's offset is that of the opening quote, which is also what the
            // unbalanced-quote message names.
            const std::size_t start = i++;
            std::string value;
            while (true) {
                if (i >= text.size())
                    return "unbalanced quote: the string" + at(start) + " never ends";
                if (text[i] == '\'') {
                    // Two quotes stand for one and the string goes on; a single one closes it.
                    // 'a''b' gives a'b, '' gives an empty value, and '''' gives one quote. The
                    // bound is tested first so that a quote ending the text closes the string.
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        value += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.push_back({Token::Kind::String, std::move(value), start});
        } else if (c == '*' || c == '(' || c == ')' || c == ',' || c == '=') {
            tokens.push_back({Token::Kind::Symbol, std::string(1, c), i});
            ++i;
        } else if (c == ';') {
            // Refused even when nothing follows it: "SELECT * FROM t;" fails here.
            return "one statement only: ';'" + at(i);
        } else if ((c == '-' && i + 1 < text.size() && text[i + 1] == '-') ||
                   (c == '/' && i + 1 < text.size() && text[i + 1] == '*') || c == '#') {
            // Looked for only between tokens. The same marks inside quotes have already been taken
            // as part of the value.
            return "comments are not accepted" + at(i);
        } else {
            return "unexpected " + shown(c) + at(i);
        }
    }
    return {};
}

// Walks the tokens of one shape; the first mismatch is remembered as the error.
class Cursor {
  public:
    // Keeps a reference to the tokens, so the vector must outlive the cursor and stay unchanged
    // meanwhile. textSize is the position reported when the tokens run out.
    Cursor(const std::vector<Token>& tokens, std::size_t textSize)
        : tokens_(tokens), textSize_(textSize) {}

    // Like the other matchers, it moves on only after a match. Calls joined with && therefore stop
    // at the first token that does not fit.
    bool keyword(std::string_view word) {
        const Token* t = next();
        if (t && t->kind == Token::Kind::Word && sameWord(t->text, word)) return advance();
        return fail(std::string(word));
    }
    bool symbol(char c) {
        const Token* t = next();
        if (t && t->kind == Token::Kind::Symbol && t->text[0] == c) return advance();
        return fail(std::string("'") + c + "'");
    }
    // No word is reserved: "SELECT * FROM from" names a table called from.
    bool word(std::string& out) {
        const Token* t = next();
        if (t && t->kind == Token::Kind::Word) {
            out = t->text;
            return advance();
        }
        return fail("a table name");
    }
    bool string(std::string& out) {
        const Token* t = next();
        if (t && t->kind == Token::Kind::String) {
            out = t->text;
            return advance();
        }
        return fail("a quoted value");
    }
    bool end() {
        if (!next()) return true;
        return fail("the end of the statement");
    }
    const std::string& error() const { return error_; }

  private:
    const Token* next() const { return i_ < tokens_.size() ? &tokens_[i_] : nullptr; }
    bool advance() {
        ++i_;
        return true;
    }
    bool fail(const std::string& expected) {
        // Keeps the first error only. For "SELECT * FROM", 13 bytes long, no token is left, so the
        // message reads "expected a table name at character 14".
        if (error_.empty()) error_ = "expected " + expected + at(next() ? next()->at : textSize_);
        return false;
    }

    const std::vector<Token>& tokens_;
    std::size_t textSize_;
    std::size_t i_ = 0;
    std::string error_;
};

// The reply lists rows with "?" separators, so a value holding one would break every reply.
std::string valueProblem(std::string_view column, std::string_view value, std::size_t min,
                         std::size_t max) {
    const std::string name = "the " + std::string(column) + " value";
    // With a min of 0 this can't be true, which is how an empty userData passes while an empty
    // serial does not.
    if (value.size() < min) return name + " is empty";
    // Counts bytes after the quotes are undone: a literal 'it''s' counts as 4.
    if (value.size() > max)
        return name + " has " + std::to_string(value.size()) + " bytes, more than " +
               std::to_string(max);
    if (value.find('?') != std::string_view::npos)
        return name + " holds '?', which the reply uses as a separator";
    if (value.find('\0') != std::string_view::npos) return name + " holds a NUL byte";
    return {};
}

}  // namespace

// Names from ParseStatement() are word tokens, so for them only the length can fail here; the
// other tests serve callers with names from elsewhere.
std::string TableNameProblem(std::string_view table) {
    if (table.empty()) return "the table name is empty";
    if (table.size() > kMaxTableName)
        return "the table name has " + std::to_string(table.size()) + " characters, more than " +
               std::to_string(kMaxTableName);
    for (char c : table)
        if (!isWordChar(c))
            return "the table name holds a character other than ASCII letters, digits and '_'";
    return {};
}

ParsedStatement ParseStatement(std::string_view text) {
    std::vector<Token> tokens;
    // The whole text is cut up before any keyword is looked at, so "DROP x;" is refused for its
    // ';' and not for its first word.
    if (std::string error = tokenize(text, tokens); !error.empty()) return {std::nullopt, error};
    // Text of blanks alone ends here; front() below needs at least one token.
    if (tokens.empty()) return {std::nullopt, "the statement is empty"};

    Statement s;
    Cursor c(tokens, text.size());
    const std::string& first = tokens.front().text;
    bool matched = false;
    // The kind is tested too, so a quoted 'SELECT' does not pick a shape.
    if (tokens.front().kind == Token::Kind::Word && sameWord(first, "SELECT")) {
        s.kind = Statement::Kind::SelectAll;
        matched =
            c.keyword("SELECT") && c.symbol('*') && c.keyword("FROM") && c.word(s.table) && c.end();
    } else if (tokens.front().kind == Token::Kind::Word && sameWord(first, "INSERT")) {
        s.kind = Statement::Kind::Insert;
        // The column order is fixed, because the first string goes to userData and the second to
        // deviceSerial. The matchers fill s as they go; on a mismatch it is dropped half filled.
        matched = c.keyword("INSERT") && c.keyword("INTO") && c.word(s.table) && c.symbol('(') &&
                  c.keyword("userData") && c.symbol(',') && c.keyword("deviceSerials") &&
                  c.symbol(')') && c.keyword("VALUES") && c.symbol('(') && c.string(s.userData) &&
                  c.symbol(',') && c.string(s.deviceSerial) && c.symbol(')') && c.end();
    } else if (tokens.front().kind == Token::Kind::Word && sameWord(first, "UPDATE")) {
        s.kind = Statement::Kind::Update;
        matched = c.keyword("UPDATE") && c.word(s.table) && c.keyword("SET") &&
                  c.keyword("userData") && c.symbol('=') && c.string(s.userData) &&
                  c.keyword("WHERE") && c.keyword("deviceSerials") && c.symbol('=') &&
                  c.string(s.deviceSerial) && c.end();
    } else {
        return {std::nullopt, "a statement starts with SELECT, INSERT or UPDATE"};
    }
    if (!matched) return {std::nullopt, c.error()};
    if (std::string problem = TableNameProblem(s.table); !problem.empty())
        return {std::nullopt, problem};
    // A select carries no values, and its empty deviceSerial would fail the minimum of 1.
    if (s.kind != Statement::Kind::SelectAll) {
        std::string problem = valueProblem("userData", s.userData, 0, kMaxUserData);
        if (problem.empty()) problem = valueProblem("deviceSerials", s.deviceSerial, 1, kMaxSerial);
        if (!problem.empty()) return {std::nullopt, problem};
    }
    return {std::move(s), {}};
}

}  // namespace taskserver
