#pragma once
// Readable names of C++ types, for log lines.

#include <string>
#include <typeinfo>

namespace Kestrel {

// The full, namespace-qualified name ("Kestrel::CarPart").
std::string TypeFullName(const std::type_info& type);

}  // namespace Kestrel
