// Long files open with a section index that matches their sections: every .h and .cpp of
// src/, tools/ and server/ over 300 lines opens with "// [SECTION] index", each entry of the
// index names a "// [SECTION] name" marker further down, in the same order, and every marker
// is in the index. A shorter file needs no index, but markers it has need one that matches.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;
using structure::Trim;

constexpr std::size_t kLongFileLines = 300;
const char* const kCheckedFolders[] = {"src", "tools", "server"};

struct Sections {
    std::size_t lines = 0;
    int indexes = 0;          // "// [SECTION] index" lines
    bool indexAtTop = false;  // the first of them is in the comments the file opens with
    std::vector<std::string> entries;
    std::vector<std::string> markers;
};

// An index entry is a comment line indented by at least two spaces: its name runs to the first
// two spaces in a row (names may hold single spaces), a description may follow.
bool EntryOf(const std::string& line, std::string& name) {
    if (!line.starts_with("//  ")) return false;
    const std::string text = Trim(line.substr(2));
    name = Trim(text.substr(0, text.find("  ")));
    return !name.empty();
}

Sections SectionsOf(const std::string& text) {
    const std::string tag = "// [SECTION] ";
    Sections s;
    bool opening = true;  // still in the comments, blank lines and #pragma the file opens with
    bool inIndex = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        ++s.lines;
        const std::string trimmed = Trim(line);
        std::string entry;
        if (inIndex && EntryOf(line, entry)) {
            s.entries.push_back(entry);
            continue;
        }
        inIndex = false;
        if (trimmed.starts_with(tag)) {
            const std::string name = Trim(trimmed.substr(tag.size()));
            if (name != "index") {
                s.markers.push_back(name);
            } else if (s.indexes++ == 0) {
                s.indexAtTop = opening;
                inIndex = true;
            }
        }
        if (!trimmed.empty() && !trimmed.starts_with("//") && trimmed != "#pragma once")
            opening = false;
    }
    return s;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What is wrong with one file's index and markers, each prefixed with `file`.
std::vector<std::string> FaultsOf(const std::string& file, const Sections& s) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(file + ": " + what); };
    if (s.indexes == 0) {
        if (s.lines > kLongFileLines)
            fault("over " + std::to_string(kLongFileLines) + " lines without a section index");
        else if (!s.markers.empty())
            fault("section markers without a section index");
        return faults;
    }
    if (!s.indexAtTop) fault("the section index is not at the top");
    if (s.indexes > 1) fault("more than one section index");
    if (s.entries.empty()) fault("the section index names no sections");
    for (const std::string& entry : s.entries)
        if (!Contains(s.markers, entry))
            fault("the index names \"" + entry + "\", which no marker opens");
    std::set<std::string> seen;
    for (const std::string& marker : s.markers) {
        if (!Contains(s.entries, marker))
            fault("the marker \"" + marker + "\" is not in the index");
        if (!seen.insert(marker).second) fault("two markers \"" + marker + "\"");
    }
    if (faults.empty() && s.entries != s.markers)
        fault("the index lists the sections in another order than the markers");
    return faults;
}

// Every fault of the checked folders under `root`, by file in path order.
std::vector<std::string> Faults(const fs::path& root) {
    std::vector<fs::path> files;
    for (const char* folder : kCheckedFolders) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> faults;
    for (const fs::path& file : files) {
        const std::vector<std::string> found = FaultsOf(fs::relative(file, root).generic_string(),
                                                        SectionsOf(structure::ReadFile(file)));
        faults.insert(faults.end(), found.begin(), found.end());
    }
    return faults;
}

TEST(SectionIndex, EveryLongFileOpensWithAnIndexOfItsSections) {
    const std::vector<std::string> faults = Faults(GRIDLOCK_PROJECT_DIR);
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// The check itself, on files of its own.
std::string Filler(std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i)
        text += "int line" + std::to_string(i) + ";\n";
    return text;
}

std::string Marker(const std::string& name) {
    return "// ----------\n// [SECTION] " + name + "\n\n";
}

struct IndexCase {
    const char* name;
    const char* file;
    std::string text;
    std::vector<std::string> faults;  // without the file's name
};

TEST(SectionIndex, FindsEveryKindOfMismatch) {
    const std::string goodIndex =
        "// What the file holds.\n//\n// [SECTION] index\n//   set-up       the start\n"
        "//   hook lists   registration\n//\n// More about the file.\n";
    const std::string body = Marker("set-up") + Filler(150) + Marker("hook lists") + Filler(150);
    const IndexCase cases[] = {
        {"a long file with a good index", "src/core/engine.cpp", goodIndex + body, {}},
        {"a header's index after #pragma once",
         "server/store.h",
         "#pragma once\n" + goodIndex + body,
         {}},
        {"a long file without an index",
         "tools/levels/generator.cpp",
         Filler(301),
         {"over 300 lines without a section index"}},
        {"300 lines need no index", "src/short.cpp", Filler(300), {}},
        {"markers in a short file without an index",
         "src/marked.cpp",
         Marker("one") + Filler(10),
         {"section markers without a section index"}},
        {"index and markers disagree",
         "src/game/flow.cpp",
         "// [SECTION] index\n//   set-up   the start\n//   frame    the loop\n" +
             Marker("set-up") + Marker("lookup") + Filler(300),
         {"the index names \"frame\", which no marker opens",
          "the marker \"lookup\" is not in the index"}},
        {"another order",
         "src/order.cpp",
         "// [SECTION] index\n//   frame\n//   set-up\n" + Marker("set-up") + Marker("frame"),
         {"the index lists the sections in another order than the markers"}},
        {"a marker twice",
         "src/twice.cpp",
         "// [SECTION] index\n//   frame\n" + Marker("frame") + Marker("frame"),
         {"two markers \"frame\""}},
        {"an index below the code",
         "src/late.cpp",
         "#include <x>\n// [SECTION] index\n//   frame\n" + Marker("frame"),
         {"the section index is not at the top"}},
        {"an empty index",
         "src/empty.cpp",
         "// [SECTION] index\n\n" + Filler(301),
         {"the section index names no sections"}},
        {"outside the checked folders", "tests/long_test.cpp", Filler(400), {}},
        {"not a source file", "src/notes.txt", Filler(400), {}},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const structure::TempTree tree;
        tree.write(c.file, c.text);
        std::vector<std::string> expected;
        for (const std::string& f : c.faults)
            expected.push_back(std::string(c.file) + ": " + f);
        EXPECT_EQ(Faults(tree.root()), expected);
    }
}

}  // namespace
