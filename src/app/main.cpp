#include <CLI/CLI.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    CLI::App app{"Gridlock"};
    CLI11_PARSE(app, argc, argv);
    gridlock::Engine engine;
    gridlock::Log::info("Gridlock");
    return 0;
}
