// sounds: makes the game's sound clips (cues and music) as WAV files.
//   sounds generate OUT_DIR   write every clip into OUT_DIR
//   sounds check DIR          verify DIR holds every clip, in its format and levels

#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "sound_commands.h"

int main(int argc, char** argv) {
    CLI::App app{"Make and check Gridlock's sound clips"};
    app.require_subcommand(1);

    std::string outDir;
    CLI::App* generate = app.add_subcommand("generate", "Write every clip as a WAV file");
    generate->add_option("OUT_DIR", outDir, "Folder to write into (created when missing)")
        ->required();

    std::string checkDir;
    CLI::App* check = app.add_subcommand("check", "Verify a folder of generated clips");
    check->add_option("DIR", checkDir, "Folder holding the clips")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 1;
    }
    if (generate->parsed()) return Kestrel::sounds::generateCommand(outDir, std::cout, std::cerr);
    return Kestrel::sounds::checkCommand(checkDir, std::cout, std::cerr);
}
