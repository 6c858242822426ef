#pragma once
// Plain structs as compact JSON objects. A record lists its stored fields, in order, with a
// visitor:
//     struct LevelSave {
//         int CurrentLevelID = 0;
//         template <class V> void fields(V& v) { v("CurrentLevelID", CurrentLevelID); }
//     };
//     std::string text = JsonRecord::write(save);   // {"CurrentLevelID":3}
//     bool ok = JsonRecord::read(text, save, &error);
//
// Field types: bool, integers, enums (as their integer), float, double, std::string,
// std::vector of any of these, and nested records. Floats and doubles are written in the
// shortest form that reads back to the same value, and read from their own digits.
// Non-finite floats have no JSON form: they are written as null, with a warning naming the
// field, and null reads back into a float or double as NaN. Strings that are not valid UTF-8
// get U+FFFD in place of the bad bytes, again with a warning, so that the output stays
// readable.
//
// Reading fills the fields present in the text; missing keys keep the record's values and
// unknown keys are ignored. Malformed text or a value of the wrong type fails with an error
// naming the field, and the record is left as it was.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/io/json_value.h"

namespace gridlock {

namespace json_detail {

struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

}  // namespace json_detail

template <class T>
concept JsonRecordType = std::is_class_v<T> && requires(T& record, json_detail::FieldProbe& probe) {
    record.fields(probe);
};

namespace json_detail {

// Where a value sits in the record, for messages: "Levels[2].Name". Built on the stack as
// the walk goes down, turned into text only when something is reported.
struct FieldPath {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    const FieldPath* parent = nullptr;
    std::string_view name;
    std::size_t index = kNoIndex;
    std::string text() const;
};

void appendString(std::string& out, std::string_view text, const FieldPath* path);
void appendFloat(std::string& out, float value, const FieldPath& path);
void appendDouble(std::string& out, double value, const FieldPath& path);
void appendSigned(std::string& out, long long value);
void appendUnsigned(std::string& out, unsigned long long value);
std::string wrongType(const FieldPath& path, const char* expected, const JsonValue& found);
std::string outOfRange(const FieldPath& path, const std::string& text, const std::string& type);
std::string integerTypeName(std::size_t bytes, bool isSigned);

template <class T>
std::string typeName() {
    if constexpr (std::is_same_v<T, float>)
        return "a float";
    else if constexpr (std::is_same_v<T, double>)
        return "a double";
    else
        return integerTypeName(sizeof(T), std::is_signed_v<T>);
}

template <class T>
void writeValue(std::string& out, const T& value, const FieldPath& path);

class Writer {
  public:
    Writer(std::string& out, const FieldPath* parent) : out_(out), parent_(parent) {}
    template <class T>
    void operator()(std::string_view name, T& value) {
        if (!first_) out_ += ',';
        first_ = false;
        FieldPath path{parent_, name};
        appendString(out_, name, nullptr);
        out_ += ':';
        writeValue(out_, static_cast<const T&>(value), path);
    }

  private:
    std::string& out_;
    const FieldPath* parent_;
    bool first_ = true;
};

template <class T>
void writeValue(std::string& out, const T& value, const FieldPath& path) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        writeValue(out, static_cast<std::underlying_type_t<T>>(value), path);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        appendSigned(out, value);
    } else if constexpr (std::is_integral_v<T>) {
        appendUnsigned(out, value);
    } else if constexpr (std::is_same_v<T, float>) {
        appendFloat(out, value, path);
    } else if constexpr (std::is_same_v<T, double>) {
        appendDouble(out, value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        appendString(out, value, &path);
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            FieldPath element{&path, {}, i};
            // vector<bool> hands out proxies; the element type is what gets written.
            const typename T::value_type item = value[i];
            writeValue(out, item, element);
        }
        out += ']';
    } else if constexpr (JsonRecordType<T>) {
        out += '{';
        Writer writer(out, &path);
        // fields() takes the record by non-const reference so that one list serves reading
        // and writing; the writer only reads.
        const_cast<T&>(value).fields(writer);
        out += '}';
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be stored as JSON");
    }
}

template <class T>
bool readValue(const JsonValue& json, T& value, const FieldPath& path, std::string& error);

class Reader {
  public:
    Reader(const JsonValue& object, const FieldPath* parent, std::string& error)
        : object_(object), parent_(parent), error_(error) {}
    template <class T>
    void operator()(std::string_view name, T& value) {
        if (failed_) return;
        const JsonValue* json = object_.find(name);
        if (!json) return;
        FieldPath path{parent_, name};
        failed_ = !readValue(*json, value, path, error_);
    }
    bool ok() const { return !failed_; }

  private:
    const JsonValue& object_;
    const FieldPath* parent_;
    std::string& error_;
    bool failed_ = false;
};

template <class T>
bool readNumber(const JsonValue& json, T& value, const FieldPath& path, std::string& error) {
    const std::string& text = json.numberText();
    T parsed{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec != std::errc() || end != text.data() + text.size()) {
        error = outOfRange(path, text, typeName<T>());
        return false;
    }
    value = parsed;
    return true;
}

template <class T>
bool readValue(const JsonValue& json, T& value, const FieldPath& path, std::string& error) {
    using Kind = JsonValue::Kind;
    if constexpr (std::is_same_v<T, bool>) {
        if (json.kind() != Kind::Bool) {
            error = wrongType(path, "a boolean", json);
            return false;
        }
        value = json.boolean();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!readValue(json, raw, path, error)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (json.kind() != Kind::Integer) {
            error = wrongType(path, "an integer", json);
            return false;
        }
        return readNumber(json, value, path, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (json.isNull()) {
            value = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        if (!json.isNumber()) {
            error = wrongType(path, "a number", json);
            return false;
        }
        return readNumber(json, value, path, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.kind() != Kind::String) {
            error = wrongType(path, "a string", json);
            return false;
        }
        value = json.string();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (json.kind() != Kind::Array) {
            error = wrongType(path, "an array", json);
            return false;
        }
        T items;
        items.reserve(json.items().size());
        for (std::size_t i = 0; i < json.items().size(); ++i) {
            typename T::value_type item{};
            FieldPath element{&path, {}, i};
            if (!readValue(json.items()[i], item, element, error)) return false;
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (JsonRecordType<T>) {
        if (json.kind() != Kind::Object) {
            error = wrongType(path, "an object", json);
            return false;
        }
        Reader reader(json, &path, error);
        value.fields(reader);
        return reader.ok();
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be read from JSON");
    }
}

}  // namespace json_detail

namespace JsonRecord {

template <JsonRecordType T>
std::string write(const T& record) {
    std::string out;
    out += '{';
    json_detail::Writer writer(out, nullptr);
    const_cast<T&>(record).fields(writer);
    out += '}';
    return out;
}

template <JsonRecordType T>
bool read(std::string_view text, T& record, std::string* error = nullptr) {
    std::string message;
    bool ok = false;
    Result<JsonValue> parsed = JsonValue::parse(text);
    if (!parsed) {
        message = parsed.error();
    } else if (parsed.value().kind() != JsonValue::Kind::Object) {
        message = std::string("expected a JSON object, found ") + parsed.value().describe();
    } else {
        // Into a copy, so that a failure half-way leaves the caller's record as it was.
        T copy = record;
        json_detail::Reader reader(parsed.value(), nullptr, message);
        copy.fields(reader);
        ok = reader.ok();
        if (ok) record = std::move(copy);
    }
    if (!ok && error) *error = message;
    return ok;
}

}  // namespace JsonRecord

}  // namespace gridlock
