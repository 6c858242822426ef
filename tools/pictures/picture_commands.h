#pragma once
// The two commands of the pictures tool, kept out of main() so that tests can call them.

#include <ostream>
#include <string>

namespace Kestrel::pictures {

// Draws every picture of the catalogue into outDir (created when missing). 0 on success;
// 1 with the file named on `err` when one cannot be written.
int generateCommand(const std::string& outDir, std::ostream& out, std::ostream& err);

// Checks that dir holds every picture of the catalogue, each a readable PNG of its expected
// size that is not blank (some visible pixels, and not one flat colour). 0 when all pass;
// otherwise 1 with one line per problem on `err`.
int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace Kestrel::pictures
