/*
 * Turns a tab type into its name; an unlisted value becomes its number, so 7 gives "7".
 */
#include "store/tab_data.h"

namespace Kestrel::Store {

std::string TabTypeName(TabType type) {
    switch (type) {
        case TabType::Cars:
            return "Cars";
        case TabType::Environment:
            return "Environment";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Kestrel::Store
