// savetool: inspect and edit the game's save file.
//   savetool dump FILE              print the save as JSON
//   savetool write JSON_FILE OUT    write a save from that JSON (OUT is replaced only on success)

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "savetool/save_commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Inspect and write Gridlock save files"};
    app.require_subcommand(1);

    std::string dumpPath;
    CLI::App* dump = app.add_subcommand("dump", "Print a save file as JSON");
    dump->add_option("FILE", dumpPath, "The save file")->required();

    std::string jsonPath;
    std::string outPath;
    CLI::App* write = app.add_subcommand("write", "Write a save file from JSON as dump prints it");
    write->add_option("JSON_FILE", jsonPath, "The JSON input")->required();
    write->add_option("OUT_FILE", outPath, "The save file to write")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    }
    if (dump->parsed()) return Kestrel::savetool::dumpCommand(dumpPath, std::cout, std::cerr);
    return Kestrel::savetool::writeCommand(jsonPath, outPath, std::cerr);
}
