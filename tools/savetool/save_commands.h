#pragma once
// The savetool commands. Each returns the process exit code (0 done, 1 bad input) and reports
// problems on `err` as "savetool: FILE: what was wrong".

#include <ostream>
#include <string>

namespace Kestrel::savetool {

// Prints the save file at savePath as JSON.
int dumpCommand(const std::string& savePath, std::ostream& out, std::ostream& err);

// Reads JSON from jsonPath and writes the save file to outPath. The file is written beside
// outPath and renamed over it only when complete, so a bad input never touches outPath.
int writeCommand(const std::string& jsonPath, const std::string& outPath, std::ostream& err);

}  // namespace Kestrel::savetool
