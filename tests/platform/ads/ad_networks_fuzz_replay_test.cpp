// The ad networks settings reader's fuzz property without libFuzzer, in every test run: a few
// seeds and thousands of deterministic mutations of them.

#include <gtest/gtest.h>

#include <random>
#include <string>

// Calls the fuzz entry point directly, so the signature and C linkage must stay those libFuzzer
// expects. Each seed is passed once as written and then in 2500 edited forms, which makes 10004
// calls for four seeds. The test has no expectations of its own, so a broken property has to make
// itself known inside the entry point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace gridlock {
namespace {

// The seeds mix sound settings with faulty ones; 1e39, for instance, is a valid JSON number but
// too large for a float.
const char* const kSeeds[] = {
    R"({"admob": {"fill": 1, "latencySeconds": 0.5, "skipsRewarded": false}})",
    R"({"meta": {"fill": 0.3}, "pylon": {"latencySeconds": 12, "skipsRewarded": true}})",
    R"({"pylon": {"fill": 2}, "other": {}, "meta": [1, {"fill": -1}]})",
    R"({"admob": {"fill": 1e39, "latencySeconds": -0.0}, "meta": null})",
};

TEST(AdNetworksFuzzReplay, SeedsAndMutationsLeaveEveryNetworkUsable) {
    // The fixed seed and plain remainders give the same sequence on each run, so a failing input
    // comes back.
    std::mt19937 random(7);
    const std::string alphabet = "{}[]\":,.-+eE0123456789 truefalsnl admobmetapylonfill";
    for (const char* seed : kSeeds) {
        const std::string base(seed);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(base.data()), base.size());
        for (int i = 0; i < 2500; ++i) {
            // Edits start from the seed again each time, so a text is never more than four edits
            // away from it.
            std::string text = base;
            const int edits = 1 + static_cast<int>(random() % 4);
            // The emptiness check guards the remainder below against division by zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                switch (random() % 3) {
                    case 0:
                        text[at] = alphabet[random() % alphabet.size()];
                        break;
                    case 1:
                        // An erase that runs past the end is cut short by std::string, so a
                        // position near the end is fine.
                        text.erase(at, 1 + random() % 4);
                        break;
                    default:
                        text.insert(at, 1, alphabet[random() % alphabet.size()]);
                        break;
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        }
    }
}

}  // namespace
}  // namespace gridlock
