#pragma once
// The two commands of the sounds tool, callable from tests.

#include <ostream>
#include <string>

namespace Kestrel::sounds {

// Writes every sound as a WAV file into outDir (created when missing). 0 on success.
int generateCommand(const std::string& outDir, std::ostream& out, std::ostream& err);
// Checks that dir holds every sound, readable, in its format, with peaks under -1 dBFS, the
// music at least 30 s, quieter than every cue and looping without a jump. 0 when all is well;
// otherwise one line per problem on err.
int checkCommand(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace Kestrel::sounds
