/*
 * Four records that each store one value of a different type under the JSON name "value". A setter
 * changes the stored field directly, so Flush has nothing to copy; the new value reaches the
 * slot's text when the container is next flushed.
 */
#pragma once
// Save records holding one value, for systems that keep a single flag, count or text.

#include <cstdint>
#include <string>
#include <utility>

#include "framework/save/save_object.h"

namespace Kestrel {

class SimpleBoolSave final : public ISaveObject {
  public:
    bool Value() const { return value; }
    void SetValue(bool v) { value = v; }
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        // The quoted name is part of the stored text: renaming it would no longer match saves
        // already written.
        v("value", value);
    }

  private:
    bool value = false;
};

class SimpleIntSave final : public ISaveObject {
  public:
    std::int32_t Value() const { return value; }
    void SetValue(std::int32_t v) { value = v; }
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("value", value);
    }

  private:
    std::int32_t value = 0;
};

class SimpleFloatSave final : public ISaveObject {
  public:
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("value", value);
    }

  private:
    float value = 0.f;
};

class SimpleStringSave final : public ISaveObject {
  public:
    // The reference follows later SetValue calls and is valid only as long as the record.
    const std::string& Value() const { return value; }
    void SetValue(std::string v) { value = std::move(v); }
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("value", value);
    }

  private:
    std::string value;
};

}  // namespace Kestrel
