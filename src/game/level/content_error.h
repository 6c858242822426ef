#pragma once
// What was wrong with an authored content file: the file, the field and the reason.

#include <string>

namespace Kestrel {

struct ContentError {
    std::string file;
    std::string field;
    std::string reason;

    std::string message() const {
        return file + (field.empty() ? "" : ": " + field) + ": " + reason;
    }
};

}  // namespace Kestrel
