// [SECTION] index
//   to json       floats, texts, containers written
//   from json     paths, checked values, the reader
//   entry points  saveToJson, saveFromJson

#include "savetool/save_json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "framework/save/nrbf_writer.h"
#include "framework/save/save_hash.h"

namespace Kestrel::savetool {

namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------
// [SECTION] to json

// Finite floats as the shortest decimal that reads back to the same bits. The double handed to
// the JSON writer is the one that decimal parses to, unless double rounding on the way back
// would change the float; then the exact value is written instead.
Json floatToJson(float f) {
    // The bits, not the value, are compared below, so that -0.0 is not taken for 0.0. For 0.1f the
    // shortest text is "0.1"; it parses to the double 0.1, which narrows back to the same bits, so
    // the dump shows 0.1 and not 0.10000000149011612.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    if (!std::isfinite(f)) {
        char hex[16];
        // JSON has no NaN or infinity. The eight hex digits also keep the sign and payload of a
        // NaN, and floatValue accepts exactly this form.
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(bits));
        return hex;
    }
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, f);
    double shortest = 0.0;
    auto parsed = std::from_chars(text, written.ptr, shortest);
    if (written.ec == std::errc() && parsed.ec == std::errc() &&
        std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) == bits) {
        return shortest;
    }
    return static_cast<double>(f);
}

// Null and "" stay different: null means that there is no text at all, and text() reads it back
// that way.
Json textToJson(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// The names the game saves its objects under, so that a dump can say whose record a hash is.
// Only the hash is stored; a name here is a reading aid and is ignored on write.
const char* KnownSaveName(std::int32_t hash) {
    // Built on the first call and never changed afterwards, so the c_str() pointers returned below
    // stay valid for the rest of the run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"level", "Store Type: Cars", "Store Type: Environment"};
        for (int kind = 0; kind < 8; ++kind)
            n.push_back("currency:" + std::to_string(kind));
        return n;
    }();
    for (const std::string& name : names)
        if (saveNameHash(name) == hash) return name.c_str();
    return nullptr;
}

// The "object" number is the container's index in data.containers. A container reached from both
// the array and the list is therefore printed twice in full with the same number, which is how the
// reader knows to join the two. at() throws if the index is out of range.
Json containerToJson(const GlobalSaveData& data, std::size_t index) {
    const SavedContainerData& c = data.containers.at(index);
    Json j = Json::object();
    j["object"] = index;
    j["hash"] = c.hash;
    if (const char* name = KnownSaveName(c.hash)) j["name"] = name;
    j["json"] = textToJson(c.json);
    j["restored"] = c.restored;
    if (c.jsonSameAs) {
        // kBuildIdText is a marker and not an index, so it is written as a word; other values are
        // container indexes and match the "object" numbers.
        j["jsonSameAs"] = *c.jsonSameAs == kBuildIdText ? Json("buildId") : Json(*c.jsonSameAs);
    }
    return j;
}

// ---------------------------------------------------------------------------------------
// [SECTION] from json

struct JsonError {
    // The path and the problem, already joined. The type does not derive from std::exception, so
    // saveFromJson needs a separate catch clause for it.
    std::string message;
};

// Leaves the whole read at once, however deep the caller is, so the first problem found is the one
// reported, for example "levelId: expected an integer".
[[noreturn]] void bad(const std::string& path, const std::string& what) {
    throw JsonError{path + ": " + what};
}

// The top level has an empty path, so "hash" stays "hash" there, while under "saveObjects[2]" it
// becomes "saveObjects[2].hash".
std::string keyPath(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string indexPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Must run before an object's keys are read: indexing a const JSON object with a missing key is
// undefined in this library, so the callers rely on the required keys being there. Unknown keys
// are refused too, so a misspelt optional key is reported instead of being silently dropped.
void checkKeys(const Json& object, const std::string& path,
               std::initializer_list<const char*> required,
               std::initializer_list<const char*> optional) {
    if (!object.is_object()) bad(path.empty() ? "the top level" : path, "expected an object");
    for (const char* key : required) {
        if (!object.contains(key))
            bad(path.empty() ? "the top level" : path, std::string("missing key \"") + key + "\"");
    }
    for (const auto& item : object.items()) {
        bool known = false;
        for (const char* key : required)
            known = known || item.key() == key;
        for (const char* key : optional)
            known = known || item.key() == key;
        if (!known)
            bad(path.empty() ? "the top level" : path, "unknown key \"" + item.key() + "\"");
    }
}

// Accepts whole numbers only; 1.0 is stored as a floating value and is refused. The range is
// inclusive at both ends. The unsigned branch compares only with high, so low must be zero or
// negative and high must not be negative, as in the calls here.
std::int64_t integer(const Json& value, const std::string& path, std::int64_t low,
                     std::int64_t high) {
    if (!value.is_number_integer()) bad(path, "expected an integer");
    // The parser stores non-negative integers as unsigned. Comparing before the cast keeps
    // 18446744073709551615 from turning into -1 and passing as a small number.
    if (value.is_number_unsigned()) {
        std::uint64_t u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) bad(path, std::to_string(u) + " is out of range");
        return static_cast<std::int64_t>(u);
    }
    std::int64_t i = value.get<std::int64_t>();
    if (i < low || i > high) bad(path, std::to_string(i) + " is out of range");
    return i;
}

std::int32_t int32(const Json& value, const std::string& path) {
    return static_cast<std::int32_t>(integer(value, path, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

bool boolean(const Json& value, const std::string& path) {
    if (!value.is_boolean()) bad(path, "expected true or false");
    return value.get<bool>();
}

// Reads both forms that floatToJson writes: a plain number, or a string holding the bit pattern. A
// pattern may also describe a finite value: "0x3f800000" gives 1.0.
float floatValue(const Json& value, const std::string& path) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        std::uint32_t bits = 0;
        // Exactly eight digits are required after the prefix, which is skipped because from_chars
        // does not accept "0x" itself.
        if (s.size() == 10 && s.starts_with("0x")) {
            auto parsed = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
            // from_chars stops at the first character that is not a digit and still reports
            // success, so "0x7fc0zzzz" is only caught by checking that the end was reached.
            if (parsed.ec == std::errc() && parsed.ptr == s.data() + s.size()) {
                return std::bit_cast<float>(bits);
            }
        }
        bad(path, "expected a number or a bit pattern like \"0x7fc00000\"");
    }
    if (!value.is_number()) bad(path, "expected a number");
    // Values up to halfway past the largest float still round to it.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    double d = value.get<double>();
    // The limit itself is refused, since that tie rounds to infinity. The negated comparison would
    // turn away a NaN as well.
    if (!(std::fabs(d) < kFloatLimit)) bad(path, "is out of range for a 32-bit float");
    return static_cast<float>(d);
}

std::optional<std::string> text(const Json& value, const std::string& path) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) bad(path, "expected a string or null");
    return value.get<std::string>();
}

// Builds one record from the JSON tree. Containers are appended to data_.containers, while the
// array and the list hold only indexes into it, so sharing is expressed by equal indexes. An
// instance is good for one read: the result is moved out at the end and objects_ is not cleared.
class SaveJsonReader {
  public:
    GlobalSaveData read(const Json& root) {
        checkKeys(root, "",
                  {"buildId", "levelId", "saveObjects", "saveObjectsList", "gameTime",
                   "lastExitTime", "lastFlushTime", "time"},
                  {});
        data_.buildId = text(root["buildId"], "buildId");
        data_.levelId = int32(root["levelId"], "levelId");
        // The array is read before the list, so that list entries can name objects first seen in
        // the array. Swapping the two would change the indexes and which "jsonSameAs" links can be
        // resolved.
        const Json& array = root["saveObjects"];
        if (!array.is_null()) {
            if (!array.is_array()) bad("saveObjects", "expected an array or null");
            std::vector<std::size_t> items;
            for (std::size_t i = 0; i < array.size(); ++i) {
                items.push_back(container(array[i], indexPath("saveObjects", i)));
            }
            // Set only for a real array, so null leaves the field empty while [] gives an array
            // with no entries.
            data_.saveObjects = std::move(items);
        }
        const Json& list = root["saveObjectsList"];
        if (!list.is_null()) data_.saveObjectsList = readList(list);
        data_.gameTime = floatValue(root["gameTime"], "gameTime");
        data_.lastExitTime = dateTime(root["lastExitTime"], "lastExitTime");
        data_.lastFlushTime = floatValue(root["lastFlushTime"], "lastFlushTime");
        data_.time = floatValue(root["time"], "time");
        // A member is not moved implicitly on return; without std::move the whole record would be
        // copied.
        return std::move(data_);
    }

  private:
    SaveObjectListData readList(const Json& list) {
        const std::string path = "saveObjectsList";
        checkKeys(list, path, {"items", "size", "version"}, {"itemsAreSaveObjects"});
        SaveObjectListData out;
        const Json& items = list["items"];
        if (!items.is_array()) bad(path + ".items", "expected an array");
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].is_null()) {
                // An empty slot keeps its place, so the entries after it stay at their positions.
                out.items.emplace_back(std::nullopt);
            } else {
                out.items.emplace_back(container(items[i], indexPath(path + ".items", i)));
            }
        }
        // Only the 32-bit range is checked here; the size is not compared with the number of items
        // read above.
        out.size = int32(list["size"], path + ".size");
        out.version = int32(list["version"], path + ".version");
        if (list.contains("itemsAreSaveObjects")) {
            out.itemsAreSaveObjects =
                boolean(list["itemsAreSaveObjects"], path + ".itemsAreSaveObjects");
        }
        return out;
    }

    // Returns the index of the container, either newly stored or found under its object number. If
    // the array and the list each hold an entry with "object": 5 and equal values, the first call
    // stores it, say at index 0, and the second returns 0 without storing anything.
    std::size_t container(const Json& j, const std::string& path) {
        checkKeys(j, path, {"hash", "json", "restored"}, {"object", "jsonSameAs", "name"});
        SavedContainerData c;
        c.hash = int32(j["hash"], keyPath(path, "hash"));
        c.json = text(j["json"], keyPath(path, "json"));
        c.restored = boolean(j["restored"], keyPath(path, "restored"));
        if (j.contains("jsonSameAs")) {
            const Json& link = j["jsonSameAs"];
            const std::string linkPath = keyPath(path, "jsonSameAs");
            if (link.is_string() && link.get_ref<const std::string&>() == "buildId") {
                c.jsonSameAs = kBuildIdText;
            } else {
                std::int64_t number =
                    integer(link, linkPath, 0, std::numeric_limits<std::int64_t>::max());
                // Object numbers are the file's own labels and need not match indexes: if object 7
                // is the first container read, a later link to 7 is stored as 0. A container's own
                // number is registered only at the end of this method, so its first appearance
                // cannot link to itself.
                auto it = objects_.find(number);
                if (it == objects_.end()) {
                    bad(linkPath, "names object " + std::to_string(number) +
                                      ", which does not appear before this container");
                }
                c.jsonSameAs = it->second;
            }
        }
        std::optional<std::int64_t> number;
        if (j.contains("object")) {
            number = integer(j["object"], keyPath(path, "object"), 0,
                             std::numeric_limits<std::int64_t>::max());
            if (auto it = objects_.find(*number); it != objects_.end()) {
                // The whole entry is parsed before this comparison, with its link already turned
                // into an index. An edit made to only one copy of a shared container is therefore
                // reported, rather than one copy quietly winning.
                if (!(data_.containers[it->second] == c)) {
                    bad(path, "object " + std::to_string(*number) +
                                  " appears earlier with different values");
                }
                return it->second;
            }
        }
        // Taken before the push, so it is the position the new container will have.
        const std::size_t index = data_.containers.size();
        data_.containers.push_back(std::move(c));
        // An entry without a number is not registered, so later entries can neither share it nor
        // link to its text.
        if (number) objects_.emplace(*number, index);
        return index;
    }

    // Packs a tick count and two kind bits into the stored form: 0 Unspecified, 1 Utc, 2 Local, 3
    // Local in the repeated hour.
    SaveDateTime dateTime(const Json& j, const std::string& path) {
        checkKeys(j, path, {"ticks", "kind"}, {"repeatedHour"});
        // The upper bound is the tick mask, so an oversized count is refused here instead of
        // spilling into the kind bits.
        auto ticks = static_cast<std::uint64_t>(integer(
            j["ticks"], path + ".ticks", 0, static_cast<std::int64_t>(SaveDateTime::kTicksMask)));
        const Json& kind = j["kind"];
        unsigned bits = 0;
        // A value that is not a string equals none of these names and so ends in the same error as
        // an unknown name.
        if (kind == "Unspecified") {
            bits = 0;
        } else if (kind == "Utc") {
            bits = 1;
        } else if (kind == "Local") {
            bits = 2;
        } else {
            bad(path + ".kind", "expected \"Unspecified\", \"Utc\" or \"Local\"");
        }
        // A false value means the same as leaving the key out. With "Local", true raises the bits
        // from 2 to 3; with the other kinds it is an error.
        if (j.contains("repeatedHour") && boolean(j["repeatedHour"], path + ".repeatedHour")) {
            if (bits != 2)
                bad(path + ".repeatedHour", "only a local time can be in the repeated hour");
            bits = 3;
        }
        return SaveDateTime::fromBits(ticks, bits);
    }

    GlobalSaveData data_;
    std::map<std::int64_t, std::size_t> objects_;  // "object" number -> container index
};

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] entry points

nlohmann::ordered_json saveToJson(const GlobalSaveData& data) {
    // The ordered JSON type keeps keys in the order they are assigned, so the statements below set
    // the layout of the dump.
    Json j = Json::object();
    j["buildId"] = textToJson(data.buildId);
    j["levelId"] = data.levelId;
    if (data.saveObjects) {
        Json array = Json::array();
        for (std::size_t index : *data.saveObjects)
            array.push_back(containerToJson(data, index));
        j["saveObjects"] = std::move(array);
    } else {
        j["saveObjects"] = nullptr;
    }
    if (data.saveObjectsList) {
        const SaveObjectListData& list = *data.saveObjectsList;
        Json items = Json::array();
        for (const auto& item : list.items) {
            // Empty slots are written as null, so the printed positions match the slots of the
            // list.
            items.push_back(item ? containerToJson(data, *item) : Json(nullptr));
        }
        Json l = Json::object();
        l["items"] = std::move(items);
        l["size"] = list.size;
        l["version"] = list.version;
        // Written only when true; on reading, a missing key leaves the field at its default.
        if (list.itemsAreSaveObjects) l["itemsAreSaveObjects"] = true;
        j["saveObjectsList"] = std::move(l);
    } else {
        j["saveObjectsList"] = nullptr;
    }
    j["gameTime"] = floatToJson(data.gameTime);
    Json time = Json::object();
    time["ticks"] = data.lastExitTime.ticks();
    switch (data.lastExitTime.kind()) {
        case SaveTimeKind::Unspecified:
            time["kind"] = "Unspecified";
            break;
        case SaveTimeKind::Utc:
            time["kind"] = "Utc";
            break;
        case SaveTimeKind::Local:
            time["kind"] = "Local";
            break;
    }
    // The kind name alone cannot tell bits 2 from bits 3, so this key carries the difference and
    // dateTime() restores it.
    if (data.lastExitTime.kindBits() == 3) time["repeatedHour"] = true;
    j["lastExitTime"] = std::move(time);
    j["lastFlushTime"] = floatToJson(data.lastFlushTime);
    j["time"] = floatToJson(data.time);
    return j;
}

// Reads the tree and then checks the finished record as a whole, since some rules can only be
// judged once everything is there. The data is set only when both steps pass; otherwise it stays
// empty and the error says why.
SaveFromJsonResult saveFromJson(const nlohmann::ordered_json& json) {
    SaveFromJsonResult result;
    try {
        GlobalSaveData data = SaveJsonReader().read(json);
        std::string error = checkGlobalSaveData(data);
        if (!error.empty()) {
            result.error = "the save cannot be written: " + error;
            return result;
        }
        result.data = std::move(data);
    } catch (const JsonError& e) {
        result.error = e.message;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace Kestrel::savetool
