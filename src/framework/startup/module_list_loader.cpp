// [SECTION] index
//   fields    one field of an entry read and checked
//   modules   each module type's entry
//   list      the order the services need, the whole list

#include "framework/startup/module_list_loader.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "framework/settings/prefs_settings_asset.h"
#include "framework/startup/ads_manager_init_module.h"
#include "framework/startup/audio_controller_init_module.h"
#include "framework/startup/floating_message_init_module.h"
#include "framework/startup/prefs_init_module.h"
#include "framework/startup/simple_outline_init_module.h"
#include "framework/startup/template_init_module.h"
#include "framework/startup/tween_init_module.h"
#include "platform/core/color_text.h"
#include "platform/io/files.h"
#include "platform/render/shader.h"

namespace Kestrel {

namespace {

using gridlock::Failure;
using nlohmann::json;

// 1 << 20 is 1048576 bytes. Only LoadProjectInitSettings applies this limit, when it reads the
// file; text handed straight to ParseProjectInitSettings is not measured.
constexpr std::size_t kMaxListBytes = 1u << 20;
// Far more cases than a phone game ever runs at once; a larger number is a typo.
constexpr int kMaxListCapacity = 100000;

// ---------------------------------------------------------------------------------------
// [SECTION] fields

// A field problem: the field's path below the entry and what is wrong with it.
struct Problem {
    // Written as a path, such as "easingSettings.customEasingFunctions[0].keys[2]"; failed() puts
    // the entry's own place and a dot in front of it.
    std::string field;
    std::string reason;
};

using Check = std::optional<Problem>;

// The module readers call this before they read any value, so a misspelt optional field is
// reported instead of quietly leaving its default in place. "module" always passes, because it is
// the field that chose the reader.
Check unknownFields(const json& entry, std::initializer_list<const char*> known) {
    for (const auto& [key, value] : entry.items()) {
        bool found = key == "module";
        for (const char* k : known)
            found = found || key == k;
        if (!found) return Problem{key, "is not a field of this module"};
    }
    return std::nullopt;
}

// A missing field is not a problem and leaves `out` untouched, so the default set by the module's
// class stands; the other readers that take a field name do the same. A field written as null does
// count as present and fails the type test.
Check readBool(const json& entry, const char* field, bool& out) {
    if (!entry.contains(field)) return std::nullopt;
    if (!entry[field].is_boolean()) return Problem{field, "must be true or false"};
    out = entry[field].get<bool>();
    return std::nullopt;
}

Check readCount(const json& entry, const char* field, int& out) {
    if (!entry.contains(field)) return std::nullopt;
    const json& v = entry[field];
    // The type test must come first, since get() throws on a text. It also refuses 5.0, which JSON
    // holds as a floating-point number. The range is tested as long long, before narrowing:
    // 4294967297 would turn into 1 as an int. A number too big for long long but held as unsigned,
    // such as 18446744073709551615, wraps to -1 and fails the lower bound.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxListCapacity)
        return Problem{field,
                       "must be a whole number from 0 to " + std::to_string(kMaxListCapacity)};
    out = v.get<int>();
    return std::nullopt;
}

Check readText(const json& entry, const char* field, std::string& out) {
    if (!entry.contains(field)) return std::nullopt;
    if (!entry[field].is_string()) return Problem{field, "must be a text"};
    out = entry[field].get<std::string>();
    return std::nullopt;
}

// A relative path inside the asset folder: no absolute paths, no way out through "..".
Check readAssetPath(const json& entry, const char* field, std::string& out) {
    if (Check c = readText(entry, field, out)) return c;
    // Reached by a missing field with an empty default and by a field written as "". Both pass
    // here; a module that can't do without the file has to refuse the empty path itself, as
    // prefsModule does.
    if (out.empty()) return std::nullopt;
    std::filesystem::path p(out);
    if (p.is_absolute()) return Problem{field, "must be a path inside the asset folder"};
    // Whole path components are compared, so "sounds/../music.json" is refused even though it
    // would stay in the folder, while "a..b/music.json" passes. The test works on the text alone
    // and opens no file.
    for (const auto& part : p)
        if (part == "..") return Problem{field, "must be a path inside the asset folder"};
    return std::nullopt;
}

std::optional<float> finiteNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The range is tested before the cast because converting a double beyond float's range is
    // undefined: 3e38 passes, 1e39 does not. Written as a negated <=, the test would turn away a
    // NaN too.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// "shader" is required inside the material and "color" is optional. When the whole field is
// missing `out` stays null without a problem, so a module that needs the material must check for
// the field first.
Check readMaterial(const json& entry, const char* field, std::shared_ptr<gridlock::Material>& out) {
    if (!entry.contains(field)) return std::nullopt;
    const json& m = entry[field];
    const std::string at = field;
    if (!m.is_object() || !m.contains("shader") || !m["shader"].is_string())
        return Problem{at, "must be {\"shader\": NAME, \"color\": \"#RRGGBB\"}"};
    for (const auto& [key, value] : m.items())
        if (key != "shader" && key != "color")
            return Problem{at + "." + key, "is not a field of a material"};
    std::shared_ptr<gridlock::Shader> shader =
        gridlock::Shader::find(m["shader"].get<std::string>());
    if (!shader)
        return Problem{at + ".shader",
                       "\"" + m["shader"].get<std::string>() + "\" is not a built-in shader"};
    // The material is stored before its colour is read, so a bad colour leaves a half-made one in
    // `out`. The caller then returns the failure and drops the module that holds it.
    out = std::make_shared<gridlock::Material>(shader);
    if (m.contains("color")) {
        // A colour that is not a text becomes nullopt, the same as a text that can't be parsed, so
        // both end in the one message below.
        std::optional<gridlock::Color> color =
            m["color"].is_string() ? gridlock::parseColorText(m["color"].get<std::string>())
                                   : std::nullopt;
        if (!color)
            return Problem{at + ".color", "must be a colour written \"#RRGGBB\" or \"#RRGGBBAA\""};
        out->setColor(*color);
    }
    return std::nullopt;
}

// Takes the value itself and its ready-made path, unlike the readers above, so that it serves both
// a plain field ("canvas") and an element of a list ("templates[2]").
Check readTemplate(const json& v, const std::string& at, const ModuleListContext& context,
                   std::shared_ptr<const gridlock::Template>& out) {
    if (!v.is_string()) return Problem{at, "must be the name of a template"};
    const std::string name = v.get<std::string>();
    // Calling an empty std::function would throw, so a context without findTemplate makes every
    // name an unknown one.
    out = context.findTemplate ? context.findTemplate(name) : nullptr;
    if (!out) return Problem{at, "no template is named \"" + name + "\""};
    return std::nullopt;
}

Check readEasingSettings(const json& entry, EasingSettings& out) {
    if (!entry.contains("easingSettings")) return std::nullopt;
    const json& e = entry["easingSettings"];
    // Because the key is known to be there, a size of 1 proves that there is no other field. The
    // size of 2 tested for each function below works the same way.
    if (!e.is_object() || !e.contains("customEasingFunctions") ||
        !e["customEasingFunctions"].is_array() || e.size() != 1)
        return Problem{"easingSettings", "must be {\"customEasingFunctions\": [...]}"};
    const json& list = e["customEasingFunctions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "easingSettings.customEasingFunctions[" + std::to_string(i) + "]";
        const json& f = list[i];
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() ||
            f["name"].get<std::string>().empty() || !f.contains("keys") || !f["keys"].is_array())
            return Problem{at, "needs a \"name\" and its \"keys\""};
        if (f.size() != 2) return Problem{at, "has fields other than \"name\" and \"keys\""};
        const json& keys = f["keys"];
        if (keys.empty()) return Problem{at + ".keys", "needs at least one key"};
        // Started anew for each function, so key times are compared only within one curve.
        std::vector<gridlock::Keyframe> frames;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string keyAt = at + ".keys[" + std::to_string(k) + "]";
            const json& key = keys[k];
            if (!key.is_array() || key.size() != 4)
                return Problem{keyAt, "must be [time, value, inTangent, outTangent]"};
            float values[4];
            for (std::size_t n = 0; n < 4; ++n) {
                std::optional<float> number = finiteNumber(key[n]);
                if (!number) return Problem{keyAt, "must hold four finite numbers"};
                values[n] = *number;
            }
            // Times must strictly rise: a key at 0.5 after another at 0.5 is refused. The
            // comparison is made after narrowing to float, so two times that differ only beyond
            // float's precision count as equal.
            if (!frames.empty() && values[0] <= frames.back().time)
                return Problem{keyAt, "must come after the key before it"};
            frames.push_back({values[0], values[1], values[2], values[3]});
        }
        // Functions are added as they are read. If a later one is bad, the earlier ones are
        // already in `out`, which does no harm because the caller discards the whole module.
        out.customEasingFunctions.emplace_back(f["name"].get<std::string>(),
                                               gridlock::Curve(std::move(frames)));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// [SECTION] modules

using ModuleResult = gridlock::Result<std::unique_ptr<InitModule>>;

// With `at` "modules.json: initModules[2]" and the field "tweensUpdateCount", the message starts
// "modules.json: initModules[2].tweensUpdateCount: " and ends with the reason.
ModuleResult failed(const std::string& at, const Problem& p) {
    return Failure{at + "." + p.field + ": " + p.reason};
}

ModuleResult prefsModule(const json& entry, const std::string& at,
                         const ModuleListContext& context) {
    auto module = std::make_unique<PrefsInitModule>();
    if (Check c = unknownFields(entry, {"prefsSettings"})) return failed(at, *c);
    std::string file;
    if (Check c = readAssetPath(entry, "prefsSettings", file)) return failed(at, *c);
    // Catches both a missing field and an empty text, which readAssetPath lets through.
    if (file.empty()) return failed(at, {"prefsSettings", "must name the settings asset"});
    // The settings asset is loaded while the list is being read, so an unusable asset fails the
    // list. Joining relies on readAssetPath having refused absolute paths: an absolute right-hand
    // side would replace the asset folder instead of extending it.
    auto asset = LoadPrefsSettingsAsset(context.assetFolder / file);
    if (!asset) return failed(at, {"prefsSettings", asset.error()});
    // This only hands the asset to the module. It goes live later, when CreateComponent calls
    // prefsSettings.Init().
    module->prefsSettings.settings = std::move(asset).value();
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult audioModule(const json& entry, const std::string& at, const ModuleListContext&) {
    auto module = std::make_unique<AudioControllerInitModule>();
    if (Check c = unknownFields(entry, {"audioSettings", "playRandomMusic"})) return failed(at, *c);
    // Only the form of the path is checked; the text is kept in the module and the file is not
    // opened here. An empty path is accepted.
    if (Check c = readAssetPath(entry, "audioSettings", module->audioSettings))
        return failed(at, *c);
    if (Check c = readBool(entry, "playRandomMusic", module->playRandomMusic))
        return failed(at, *c);
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult tweenModule(const json& entry, const std::string& at, const ModuleListContext&) {
    auto module = std::make_unique<TweenInitModule>();
    if (Check c =
            unknownFields(entry, {"tweensUpdateCount", "tweensFixedUpdateCount",
                                  "tweensLateUpdateCount", "enableSystemLogs", "easingSettings"}))
        return failed(at, *c);
    // The braced list runs all five readers, left to right, before the loop looks at a result. The
    // first problem in this order is the one reported, and running the later readers after a
    // failure is harmless because each writes its own field.
    for (Check c : {readCount(entry, "tweensUpdateCount", module->tweensUpdateCount),
                    readCount(entry, "tweensFixedUpdateCount", module->tweensFixedUpdateCount),
                    readCount(entry, "tweensLateUpdateCount", module->tweensLateUpdateCount),
                    readBool(entry, "enableSystemLogs", module->enableSystemLogs),
                    readEasingSettings(entry, module->easingSettings)})
        if (c) return failed(at, *c);
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult adsModule(const json& entry, const std::string& at, const ModuleListContext&) {
    auto module = std::make_unique<AdsManagerInitModule>();
    if (Check c = unknownFields(
            entry, {"settings", "dummyCanvasTemplate", "gdprTemplate", "loadAdOnStart"}))
        return failed(at, *c);
    // Both template fields are kept as names and are not looked up here, unlike the canvas of
    // floatingMessageModule, so this reader doesn't report a name that nobody defines.
    for (Check c : {readText(entry, "settings", module->settings),
                    readText(entry, "dummyCanvasTemplate", module->dummyCanvasTemplate),
                    readText(entry, "gdprTemplate", module->gdprTemplate),
                    readBool(entry, "loadAdOnStart", module->loadAdOnStart)})
        if (c) return failed(at, *c);
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult floatingMessageModule(const json& entry, const std::string& at,
                                   const ModuleListContext& context) {
    auto module = std::make_unique<FloatingMessageInitModule>();
    if (Check c = unknownFields(entry, {"canvas"})) return failed(at, *c);
    // This test has to come before entry["canvas"]: reading a missing key from a const json is
    // undefined behaviour, not a null.
    if (!entry.contains("canvas"))
        return failed(at, {"canvas", "must name the message window's canvas"});
    if (Check c = readTemplate(entry["canvas"], "canvas", context, module->canvas))
        return failed(at, *c);
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult outlineModule(const json& entry, const std::string& at, const ModuleListContext&) {
    auto module = std::make_unique<SimpleOutlineInitModule>();
    if (Check c = unknownFields(entry, {"fillMaterial", "maskMaterial"})) return failed(at, *c);
    // readMaterial accepts a missing field and would leave the pointer null, so both fields are
    // required here first.
    for (const char* field : {"fillMaterial", "maskMaterial"})
        if (!entry.contains(field)) return failed(at, {field, "must describe a material"});
    if (Check c = readMaterial(entry, "fillMaterial", module->fillMaterial)) return failed(at, *c);
    if (Check c = readMaterial(entry, "maskMaterial", module->maskMaterial)) return failed(at, *c);
    return std::unique_ptr<InitModule>(std::move(module));
}

ModuleResult templateModule(const json& entry, const std::string& at,
                            const ModuleListContext& context) {
    auto module = std::make_unique<TemplateInitModule>();
    if (Check c = unknownFields(entry, {"templates"})) return failed(at, *c);
    // Without the field the module is valid and has no templates.
    if (!entry.contains("templates")) return std::unique_ptr<InitModule>(std::move(module));
    const json& list = entry["templates"];
    if (!list.is_array()) return failed(at, {"templates", "must be a list of template names"});
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An empty entry is allowed here; creating the module reports it.
        std::shared_ptr<const gridlock::Template> t;
        // A null entry keeps its place as a null pointer: ["a", null, "b"] gives three templates
        // with the middle one empty. A name that can't be found is still a failure.
        if (!list[i].is_null()) {
            if (Check c = readTemplate(list[i], "templates[" + std::to_string(i) + "]", context, t))
                return failed(at, *c);
        }
        module->templates.push_back(std::move(t));
    }
    return std::unique_ptr<InitModule>(std::move(module));
}

// Ties the class name written in the list to the function that reads its entry. A new module type
// needs a reader with this signature and a row in the table below.
struct ModuleType {
    const char* name;
    ModuleResult (*read)(const json&, const std::string&, const ModuleListContext&);
};

// The order of the rows means nothing; orderProblem alone decides which order a list may have. It
// looks types up by these same names, so a renamed row must be renamed there too.
constexpr ModuleType kModuleTypes[] = {
    {"PrefsInitModule", prefsModule},
    {"AudioControllerInitModule", audioModule},
    {"TweenInitModule", tweenModule},
    {"AdsManagerInitModule", adsModule},
    {"FloatingMessageInitModule", floatingMessageModule},
    {"SimpleOutlineInitModule", outlineModule},
    {"TemplateInitModule", templateModule},
};

// ---------------------------------------------------------------------------------------
// [SECTION] list

// The order the services depend on: the audio controller reads the settings store when it is
// created.
std::optional<std::string> orderProblem(const std::vector<std::string>& types) {
    // Gives the position of a type in the list, or -1 when it is absent. Duplicates have been
    // refused by then, so the first match is the only one.
    auto index = [&](const char* name) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i] == name) return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    const std::ptrdiff_t prefs = index("PrefsInitModule");
    const std::ptrdiff_t audio = index("AudioControllerInitModule");
    // For the list Tween, Audio, Prefs, audio is 1 and prefs is 2, so the problem names
    // initModules[1]. A missing PrefsInitModule fails as well, while a list without the audio
    // module has nothing to satisfy.
    if (audio >= 0 && (prefs < 0 || prefs > audio))
        return "initModules[" + std::to_string(audio) +
               "]: AudioControllerInitModule must come after a PrefsInitModule";
    return std::nullopt;
}

}  // namespace

// Stops at the first problem and returns only its message, never a partly filled list. Entries are
// checked one by one in file order, and the order of the types is judged once all of them have
// been read. The modules returned are built but not yet created or started; that is left to the
// Initialiser.
gridlock::Result<std::shared_ptr<ProjectInitSettings>> ParseProjectInitSettings(
    const std::string& text, const std::string& source, const ModuleListContext& context) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // syntax, or a number past a double
        return Failure{source + ": not valid JSON: " + e.what()};
    }
    // contains() must be asked before root["initModules"], because root is not const and indexing
    // a missing key would add it as null. An empty list passes and gives settings without modules.
    if (!root.is_object() || !root.contains("initModules") || !root["initModules"].is_array())
        return Failure{source + ": initModules: must be a list of modules"};
    for (const auto& [key, value] : root.items())
        if (key != "initModules")
            return Failure{source + ": " + key + ": is not a field of the module list"};

    auto settings = std::make_shared<ProjectInitSettings>();
    std::vector<std::string> types;
    const json& list = root["initModules"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = source + ": initModules[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object() || !entry.contains("module") || !entry["module"].is_string())
            return Failure{at + ".module: must name the module class"};
        const std::string type = entry["module"].get<std::string>();
        // Points into the static table, so it stays valid while the entry is read.
        const ModuleType* found = nullptr;
        for (const ModuleType& t : kModuleTypes)
            if (type == t.name) found = &t;
        if (!found) return Failure{at + ".module: \"" + type + "\" is not a start-up module"};
        // Each type may appear once, which also lets orderProblem speak of a type's one position.
        for (const std::string& earlier : types)
            if (earlier == type) return Failure{at + ".module: " + type + " is listed twice"};
        ModuleResult module = found->read(entry, at, context);
        if (!module) return Failure{module.error()};
        settings->initModules.push_back(std::move(module).value());
        // One name is added for each entry read, so types[i] belongs to initModules[i] and the
        // index that orderProblem reports matches the file.
        types.push_back(type);
    }
    if (std::optional<std::string> problem = orderProblem(types))
        return Failure{source + ": " + *problem};
    return settings;
}

// A read error is passed on as it came. Once the text is there, the file's path serves as
// `source`, so messages about its content start with it.
gridlock::Result<std::shared_ptr<ProjectInitSettings>> LoadProjectInitSettings(
    const std::filesystem::path& file, const ModuleListContext& context) {
    gridlock::Result<std::string> text = gridlock::Files::readAll(file, kMaxListBytes);
    if (!text) return Failure{text.error()};
    return ParseProjectInitSettings(text.value(), file.string(), context);
}

}  // namespace Kestrel
