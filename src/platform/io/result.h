#pragma once
// A value or the text of what went wrong. Outside-world calls return this instead of throwing;
// the error text names what failed (a file, a key, a field) and why, ready for a log line.
// Functions returning a Result do not log the error themselves: the caller decides.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace gridlock {

// The failure half of a Result; `return Failure{"..."};` converts to any Result.
struct Failure {
    std::string error;
};

namespace detail {
[[noreturn]] inline void resultMisuse(const std::string& error) {
    // Reading the value of a failed result is a programming fault, never an expected case.
    Log::error("[Result]: value read from a failed result: " + error);
    std::abort();
}
}  // namespace detail

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        if (!value_) detail::resultMisuse(error_);
        return *value_;
    }
    T& value() & {
        if (!value_) detail::resultMisuse(error_);
        return *value_;
    }
    T&& value() && {
        if (!value_) detail::resultMisuse(error_);
        return std::move(*value_);
    }
    // Empty when ok().
    const std::string& error() const { return error_; }

  private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.error)) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = true;
    std::string error_;
};

}  // namespace gridlock
