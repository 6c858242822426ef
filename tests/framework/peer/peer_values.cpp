/*
 * Turns a save record into lines of text and back, one keyword per line followed by its values.
 * Floats and the exit time travel as hexadecimal bit patterns, so no digits are lost to rounding.
 * Texts that are held twice are written as links to the place that holds them first. The parser
 * resolves links against what it has read so far, so line order matters: buildId before the
 * containers, a container before those that link to it, and saveObjects before a list that shares
 * it. A bad line raises an internal exception, which the parser turns into an error message.
 */
#include "framework/peer/peer_values.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Kestrel::testing {

namespace {

// Lower-case and zero-padded to at least the given number of digits: hex(10, 2) gives "0a". The
// width is a minimum, so a larger value is not cut.
std::string hex(std::uint64_t value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*llx", digits, static_cast<unsigned long long>(value));
    return buffer;
}

// Writes a text as one word without spaces, since the parser splits lines on whitespace. "Ab"
// becomes "s:4162" and an empty text "s:", which keeps it apart from "null". A link replaces the
// content, but an absent value is written as null even if a link is set.
std::string text(const std::optional<std::string>& value,
                 const std::optional<std::size_t>& sameAs) {
    if (!value) return "null";
    if (sameAs) return *sameAs == kBuildIdText ? "same:buildId" : "same:" + std::to_string(*sameAs);
    std::string out = "s:";
    // The unsigned type matters: a negative char such as byte 0xE9 would be sign-extended to 64
    // bits and print sixteen digits instead of two.
    for (unsigned char c : *value)
        out += hex(c, 2);
    return out;
}

// Thrown by the helpers below and caught in parsePeerValues, so it doesn't reach callers.
struct ParseError {
    std::string message;
};

// The whole word must be a number that fits T. "12x" fails because parsing stops before the x, and
// an empty word or an overflow fails through the error code.
template <typename T>
T number(const std::string& word, int base = 10) {
    T value{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (ec != std::errc() || end != word.data() + word.size())
        throw ParseError{"bad number " + word};
    return value;
}

// Reverses text(). For a link it returns a copy of the text linked to and also sets sameAs, so the
// record keeps both the content and the fact that it is shared. For null and plain texts sameAs is
// left as it was.
std::optional<std::string> parseText(const std::string& word, const GlobalSaveData& data,
                                     std::optional<std::size_t>& sameAs) {
    if (word == "null") return std::nullopt;
    if (word == "same:buildId") {
        sameAs = kBuildIdText;
        return data.buildId;
    }
    if (word.starts_with("same:")) {
        std::size_t index = number<std::size_t>(word.substr(5));
        // The container being parsed is not in the list yet, so a link can name an earlier
        // container but not itself or a later one. The third container (index 2) may link to 0 or
        // 1.
        if (index >= data.containers.size()) throw ParseError{"bad link " + word};
        sameAs = index;
        return data.containers[index].json;
    }
    // The prefix is two characters long, so an even total length means the digits come in whole
    // pairs.
    if (!word.starts_with("s:") || word.size() % 2 != 0) throw ParseError{"bad text " + word};
    std::string out;
    for (std::size_t i = 2; i < word.size(); i += 2) {
        out += static_cast<char>(number<unsigned>(word.substr(i, 2), 16));
    }
    return out;
}

}  // namespace

// Writes the lines in the order parsePeerValues needs to resolve links and the shared list.
std::string formatPeerValues(const GlobalSaveData& d) {
    std::ostringstream out;
    out << "buildId " << text(d.buildId, std::nullopt) << "\n";
    out << "levelId " << d.levelId << "\n";
    // The bits rather than a decimal: 1.0f is written as 3f800000 and reads back as exactly the
    // same float.
    out << "gameTime " << hex(std::bit_cast<std::uint32_t>(d.gameTime), 8) << "\n";
    out << "lastExitTime " << hex(d.lastExitTime.raw, 16) << "\n";
    out << "lastFlushTime " << hex(std::bit_cast<std::uint32_t>(d.lastFlushTime), 8) << "\n";
    out << "time " << hex(std::bit_cast<std::uint32_t>(d.time), 8) << "\n";
    for (const SavedContainerData& c : d.containers) {
        out << "container " << c.hash << (c.restored ? " 1 " : " 0 ") << text(c.json, c.jsonSameAs)
            << "\n";
    }
    // An empty array gives the bare keyword and an absent one gives "null", so the two stay
    // distinct when read back.
    if (d.saveObjects) {
        out << "saveObjects";
        for (std::size_t i : *d.saveObjects)
            out << " " << i;
        out << "\n";
    } else {
        out << "saveObjects null\n";
    }
    if (d.saveObjectsList) {
        const SaveObjectListData& l = *d.saveObjectsList;
        // The size is written apart from the slots because they can differ: a list may have 200
        // items in 256 slots.
        out << "list " << l.size << " " << l.version;
        // A list that shares the saveObjects array writes a marker instead of repeating the items,
        // so the sharing itself survives.
        if (l.itemsAreSaveObjects) {
            out << " =saveObjects";
        } else {
            for (const auto& item : l.items) {
                if (item) {
                    out << " " << *item;
                } else {
                    // An empty slot still takes a word, which keeps the later items at their
                    // positions.
                    out << " -";
                }
            }
        }
        out << "\n";
    } else {
        out << "list null\n";
    }
    return out.str();
}

// Reads the lines into a local record and hands it over once they have all parsed, so the result
// holds either data or an error and never a half-read record. Blank lines are skipped, and
// keywords that don't appear leave their fields at the defaults.
PeerValues parsePeerValues(const std::string& input) {
    PeerValues result;
    GlobalSaveData d;
    try {
        std::istringstream lines(input);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::vector<std::string> w;
            for (std::string word; in >> word;)
                w.push_back(word);
            if (w.empty()) continue;
            // Must be called before indexing into w, since a short line has fewer words than the
            // code below reads.
            auto need = [&](std::size_t count) {
                if (w.size() < count) throw ParseError{"short line: " + line};
            };
            const std::string& key = w[0];
            if (key == "buildId") {
                need(2);
                std::optional<std::size_t> unused;
                d.buildId = parseText(w[1], d, unused);
            } else if (key == "levelId") {
                need(2);
                d.levelId = number<std::int32_t>(w[1]);
            } else if (key == "gameTime") {
                need(2);
                d.gameTime = std::bit_cast<float>(number<std::uint32_t>(w[1], 16));
            } else if (key == "lastExitTime") {
                need(2);
                d.lastExitTime.raw = number<std::uint64_t>(w[1], 16);
            } else if (key == "lastFlushTime") {
                need(2);
                d.lastFlushTime = std::bit_cast<float>(number<std::uint32_t>(w[1], 16));
            } else if (key == "time") {
                need(2);
                d.time = std::bit_cast<float>(number<std::uint32_t>(w[1], 16));
            } else if (key == "container") {
                need(4);
                SavedContainerData c;
                c.hash = number<std::int32_t>(w[1]);
                c.restored = w[2] == "1";
                c.json = parseText(w[3], d, c.jsonSameAs);
                d.containers.push_back(c);
            } else if (key == "saveObjects") {
                if (w.size() == 2 && w[1] == "null") continue;
                std::vector<std::size_t> items;
                for (std::size_t i = 1; i < w.size(); ++i)
                    items.push_back(number<std::size_t>(w[i]));
                d.saveObjects = items;
            } else if (key == "list") {
                if (w.size() == 2 && w[1] == "null") continue;
                need(3);
                SaveObjectListData l;
                l.size = number<std::int32_t>(w[1]);
                l.version = number<std::int32_t>(w[2]);
                // The marker counts only as the sole word after the version. The items are copied
                // from saveObjects as read so far, hence the error if that line has not come yet.
                if (w.size() == 4 && w[3] == "=saveObjects") {
                    if (!d.saveObjects) throw ParseError{"=saveObjects without saveObjects"};
                    l.itemsAreSaveObjects = true;
                    l.items.assign(d.saveObjects->begin(), d.saveObjects->end());
                } else {
                    for (std::size_t i = 3; i < w.size(); ++i) {
                        if (w[i] == "-") {
                            l.items.emplace_back(std::nullopt);
                        } else {
                            l.items.emplace_back(number<std::size_t>(w[i]));
                        }
                    }
                }
                d.saveObjectsList = l;
            } else {
                throw ParseError{"unknown line: " + line};
            }
        }
        result.data = d;
    } catch (const ParseError& e) {
        result.error = e.message;
    }
    return result;
}

}  // namespace Kestrel::testing
