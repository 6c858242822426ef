// pictures: draws the game's interface pictures (title, coin, buttons, icons) as PNG files.
//   pictures generate OUT_DIR   write every picture into OUT_DIR
//   pictures check DIR          verify DIR holds every picture, readable, sized and not blank

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "picture_commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Draw and check Gridlock's interface pictures"};
    app.require_subcommand(1);

    std::string outDir;
    CLI::App* generate = app.add_subcommand("generate", "Write every picture as a PNG");
    generate->add_option("OUT_DIR", outDir, "Folder to write into (created when missing)")
        ->required();

    std::string checkDir;
    CLI::App* check = app.add_subcommand("check", "Verify a folder of generated pictures");
    check->add_option("DIR", checkDir, "Folder holding the pictures")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    }
    if (generate->parsed()) return Kestrel::pictures::generateCommand(outDir, std::cout, std::cerr);
    return Kestrel::pictures::checkCommand(checkDir, std::cout, std::cerr);
}
