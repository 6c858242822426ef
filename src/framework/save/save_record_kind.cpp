/*
 * Builds a record type's printable name by turning each "::" into a single ".".
 */
#include "framework/save/save_record_kind.h"

#include "framework/pools/type_name.h"

namespace Kestrel {

std::string SaveRecordTypeName(const std::type_info& type) {
    std::string name = TypeFullName(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            // Steps past the pair's second colon: "A::B" gives "A.B", while a lone ':' is copied.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace Kestrel
