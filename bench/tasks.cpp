// What the task link does on the main thread with the first exchange's reply: split it, find
// the device (the last of 4,000, about the largest reply the link accepts) and read its record.

#include <benchmark/benchmark.h>

#include <string>

#include "tasks/events_json.h"
#include "tasks/task_reply.h"

namespace {

constexpr int kDevices = 4000;

std::string Reply() {
    const std::string record =
        R"({"tasks":[true,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],"taskTimer":""})";
    std::string reply;
    for (int i = 0; i < kDevices; ++i)
        reply += record + "?user";
    reply += "?p";
    for (int i = 0; i < kDevices; ++i)
        reply += "device-" + std::to_string(i) + "?device";
    return reply + "?p31?tasks";
}

void BM_ReadReplyOf4000Devices(benchmark::State& state) {
    const std::string reply = Reply();
    const std::string serial = "device-" + std::to_string(kDevices - 1);
    for (auto _ : state) {
        gridlock::Result<TaskLink::TaskReply> parsed = TaskLink::ParseTaskReply(reply);
        auto at = parsed.value().FindDevice(serial);
        gridlock::Result<EventsJson> record = TaskLink::ReadEventsJson(parsed.value().records[*at]);
        benchmark::DoNotOptimize(record.value().tasks.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_ReadReplyOf4000Devices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
