/*
 * Turns single field values into JSON text and builds the messages that name a field, for the
 * templates that walk a record. The append functions add to the end of the caller's string, so a
 * whole document grows in one buffer. A value that JSON cannot hold does not stop the writing: a
 * substitute goes out and a warning names the field through its path. The message functions only
 * return text, which the reading side hands up as its error.
 */
#include "platform/io/json_record.h"

#include <cstdio>

#include "platform/core/log.h"

namespace gridlock::json_detail {

// Works from the outermost parent inwards. An array element has an index and no name, so it is
// joined without a dot: parent "Levels" and index 2 give "Levels[2]". The parents are plain
// pointers to objects on the stack, so call this while the walk is still inside them.
std::string FieldPath::text() const {
    std::string prefix = parent ? parent->text() : std::string();
    if (index != kNoIndex) return prefix + "[" + std::to_string(index) + "]";
    if (prefix.empty()) return std::string(name);
    return prefix + "." + std::string(name);
}

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    // char may be signed, and then a byte such as 0xC3 would compare as negative in the range
    // tests below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Some lead bytes narrow the second byte: ED A0 80 would be the surrogate U+D800, so after
        // ED nothing above 9F passes.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Comes before the reads below, so a sequence cut off by the end of the text counts as invalid
    // and is not read past.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void warnField(const FieldPath& path, const std::string& what) {
    Log::warning("[JsonRecord]: field \"" + path.text() + "\" " + what);
}

template <class T>
void appendReal(std::string& out, T value, const FieldPath& path) {
    if (!std::isfinite(value)) {
        warnField(path, std::string("is not finite (") + (std::isnan(value) ? "nan" : "infinity") +
                            "); written as null");
        out += "null";
        return;
    }
    if (value == 0 && std::signbit(value)) {
        // "-0" would read back as the integer 0 and lose the sign.
        out += "-0.0";
        return;
    }
    char buffer[64];
    // The overload for T itself matters: 0.1f gives "0.1", while the same value as a double would
    // give "0.10000000149011612". The shortest form of a double takes about 24 characters, so the
    // buffer cannot run out.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

}  // namespace

void appendString(std::string& out, std::string_view text, const FieldPath* path) {
    static const char* const kHex = "0123456789abcdef";
    bool repaired = false;
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                repaired = true;
                // Only one byte is skipped, so that a valid character right after a broken
                // sequence survives: E2 82 41 gives two U+FFFD and then "A".
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    // One warning per string, however many bytes were replaced. The path is null for field names,
    // which are repaired silently.
    if (repaired && path) warnField(*path, "is not valid UTF-8; bad bytes written as U+FFFD");
}

void appendFloat(std::string& out, float value, const FieldPath& path) {
    appendReal(out, value, path);
}

void appendDouble(std::string& out, double value, const FieldPath& path) {
    appendReal(out, value, path);
}

void appendSigned(std::string& out, long long value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

void appendUnsigned(std::string& out, unsigned long long value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

std::string wrongType(const FieldPath& path, const char* expected, const JsonValue& found) {
    return "field \"" + path.text() + "\": expected " + expected + ", found " + found.describe();
}

std::string outOfRange(const FieldPath& path, const std::string& text, const std::string& type) {
    return "field \"" + path.text() + "\": " + text + " is out of range for " + type;
}

std::string integerTypeName(std::size_t bytes, bool isSigned) {
    // Of the widths 8, 16, 32 and 64 only 8 takes "an": one byte gives "an 8-bit signed integer".
    return std::string(bytes == 1 ? "an " : "a ") + std::to_string(bytes * 8) + "-bit " +
           (isSigned ? "signed" : "unsigned") + " integer";
}

}  // namespace gridlock::json_detail
