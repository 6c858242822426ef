#pragma once
// The persistent amount of one currency, stored under "currency:" and the kind's number.
// Its text is {"amount":N}.

#include <cstdint>

#include "framework/save/save_object.h"
#include "store/currency.h"

namespace Kestrel {

class Currency::Save final : public ISaveObject {
  public:
    std::int32_t Amount() const { return amount; }
    void SetAmount(std::int32_t value) { amount = value; }
    void Flush() override {}

    template <class V>
    void fields(V& v) {
        v("amount", amount);
    }

  private:
    std::int32_t amount = 0;
};

}  // namespace Kestrel
