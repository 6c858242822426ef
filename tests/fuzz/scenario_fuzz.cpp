// Scenario scripts (--scenario FILE). A script the parser accepts must be one the runner can
// play: every command known, with its count of arguments, numbers that are numbers, and
// durations the runner can turn into frames. A refused one names its line.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "content/scenario_runner.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using gridlock::fuzz::broken;
    using Kestrel::ScenarioRunner;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    ScenarioRunner runner;
    std::string error;
    if (!runner.Load(script, error)) {
        if (error.rfind("line ", 0) != 0) broken("a refusal that names no line: " + error);
        return 0;
    }
    for (const ScenarioRunner::Command& c : runner.Commands()) {
        if (c.line < 1) broken("a command without its line");
        const std::string* seconds = c.name == "wait"    ? &c.args.at(0)
                                     : c.name == "drag"  ? &c.args.at(4)
                                     : c.name == "await" ? &c.args.at(1)
                                                         : nullptr;
        if (seconds) {
            const double s = std::strtod(seconds->c_str(), nullptr);
            if (!(s >= 0.0 && s <= ScenarioRunner::kMaxSeconds))
                broken("an accepted duration the runner cannot step: " + *seconds);
        }
    }
    return 0;
}
