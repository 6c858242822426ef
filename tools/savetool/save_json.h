#pragma once
// The save record as JSON, for reading and editing save files by hand.
//
// {"buildId": null | "...", "levelId": 0,
//  "saveObjects": null | [CONTAINER, ...],
//  "saveObjectsList": null | {"items": [CONTAINER | null, ...], "size": 4, "version": 1},
//  "gameTime": 12.5, "lastExitTime": {"ticks": 638461098452501234, "kind": "Local"},
//  "lastFlushTime": 0.1, "time": 7.25}
// CONTAINER: {"object": 0, "hash": 1594891052, "json": "..." | null, "restored": true}
//
// "object" numbers the container: the same number in the array and the list is one shared
// container (without it, every entry is a container of its own). Optional keys that only
// appear where the file needs them: "jsonSameAs" ("buildId" or an object number: the same
// string object as that earlier text), "itemsAreSaveObjects" (the list's slot array is the
// saveObjects array itself), "repeatedHour" (a local time in the hour repeated when daylight
// saving ends), "name" (on dump only: the game's save name whose hash this is, such as "level"
// or "currency:0"; ignored on write). Floats are written in their shortest form that reads back to
// the same bits; a NaN or infinity is written as its bit pattern, "0x7fc00000".

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/save/global_save_data.h"

namespace Kestrel::savetool {

nlohmann::ordered_json saveToJson(const GlobalSaveData& data);

struct SaveFromJsonResult {
    std::optional<GlobalSaveData> data;
    std::string error;  // names the JSON path and what is wrong there
};

SaveFromJsonResult saveFromJson(const nlohmann::ordered_json& json);

}  // namespace Kestrel::savetool
