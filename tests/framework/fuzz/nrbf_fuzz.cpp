// libFuzzer entry point for the save codec: see save_round_trip.h for what is checked.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/fuzz/save_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem = Kestrel::testing::checkSaveRoundTrip({data, size});
    if (!problem.empty()) {
        std::fprintf(stderr, "save codec: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
