/*
 * Feeds JSON module lists to the loader and checks that it yields either typed modules in list
 * order or an error text. Parsing takes the text, a source label for messages and a context that
 * looks templates up by name; loading from disk takes a path, which then serves as the label. An
 * error starts with that label, followed where it applies by the path of the offending field and
 * the reason. Each test checks whether the result succeeded before reading its value or its error.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/startup/floating_message_init_module.h"
#include "framework/startup/module_list_loader.h"
#include "framework/startup/template_init_module.h"
#include "framework/startup/tween_init_module.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;

// Builds a context that knows exactly one template name. A lookup of any other name returns null,
// which the parser turns into its "no template is named" error.
ModuleListContext contextWithTemplate(const std::string& known) {
    ModuleListContext context;
    context.findTemplate =
        [known](std::string_view name) -> std::shared_ptr<const gridlock::Template> {
        // The name is captured by copy, since the lookup runs after this function's reference
        // parameter has gone.
        if (name != known) return nullptr;
        // Each successful lookup makes a new template, so the tests compare names and not
        // pointers.
        return std::make_shared<const gridlock::Template>(known, [](gridlock::SceneObject&) {});
    };
    return context;
}

TEST(ModuleListLoader, ReadsModulesInOrderWithTheirFields) {
    auto list = ParseProjectInitSettings(R"({"initModules": [
        {"module": "TweenInitModule", "tweensUpdateCount": 120, "tweensLateUpdateCount": 5},
        {"module": "FloatingMessageInitModule", "canvas": "Window"},
        {"module": "TemplateInitModule", "templates": [null, "Window"]}
    ]})",
                                         "modules.json", contextWithTemplate("Window"));
    ASSERT_TRUE(list) << list.error();
    const auto& modules = list.value()->InitModules();
    ASSERT_EQ(modules.size(), 3u);
    // The cast gives null for any other class, so it checks the type chosen for the JSON name as
    // well as the position in the list.
    auto* tween = dynamic_cast<TweenInitModule*>(modules[0].get());
    ASSERT_NE(tween, nullptr);
    // The JSON holds no such field; the name comes with the module class.
    EXPECT_EQ(tween->moduleName, "Tween");
    EXPECT_EQ(tween->tweensUpdateCount, 120);
    EXPECT_EQ(tween->tweensFixedUpdateCount, 30) << "unwritten fields keep their defaults";
    EXPECT_EQ(tween->tweensLateUpdateCount, 5);
    auto* message = dynamic_cast<FloatingMessageInitModule*>(modules[1].get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->canvas->name(), "Window");
    auto* templates = dynamic_cast<TemplateInitModule*>(modules[2].get());
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->templates.size(), 2u);
    EXPECT_EQ(templates->templates[0], nullptr) << "an empty entry is kept, reported at start";
}

// Each bad list is refused with the source, the field path and what was wrong.
TEST(ModuleListLoader, BadListsAreRefusedWithTheFieldAndTheReason) {
    // The first member labels a failure, the second is the JSON to parse and the third is the text
    // the error must begin with.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    // Indexes in the field paths count from zero: with "Window" known and "Nope" not, the error
    // names templates[1]. A duplicate is reported at its second listing, initModules[1]. The
    // number 1e400 is correct JSON syntax but lies beyond the largest double, about 1.8e308, and
    // is refused as invalid JSON.
    const Case cases[] = {
        {"not JSON", R"({"initModules": [)", "modules.json: not valid JSON"},
        {"past a double", R"({"initModules": [1e400]})", "modules.json: not valid JSON"},
        {"no list", R"({"modules": []})", "modules.json: initModules: must be a list of modules"},
        {"unknown class", R"({"initModules": [{"module": "MusicInitModule"}]})",
         "modules.json: initModules[0].module: \"MusicInitModule\" is not a start-up module"},
        {"unknown canvas template",
         R"({"initModules": [{"module": "FloatingMessageInitModule", "canvas": "Nope"}]})",
         "modules.json: initModules[0].canvas: no template is named \"Nope\""},
        {"unknown custom template",
         R"({"initModules": [{"module": "TemplateInitModule", "templates": ["Window", "Nope"]}]})",
         "modules.json: initModules[0].templates[1]: no template is named \"Nope\""},
        {"negative capacity",
         R"({"initModules": [{"module": "TweenInitModule", "tweensUpdateCount": -1}]})",
         "modules.json: initModules[0].tweensUpdateCount: must be a whole number"},
        {"unknown field", R"({"initModules": [{"module": "TweenInitModule", "tweenCount": 3}]})",
         "modules.json: initModules[0].tweenCount: is not a field of this module"},
        {"listed twice",
         R"({"initModules": [{"module": "TweenInitModule"}, {"module": "TweenInitModule"}]})",
         "modules.json: initModules[1].module: TweenInitModule is listed twice"},
        {"audio before its settings",
         R"({"initModules": [{"module": "AudioControllerInitModule"}]})",
         "modules.json: initModules[0]: AudioControllerInitModule must come after a "
         "PrefsInitModule"},
        {"asset outside the folder",
         R"({"initModules": [{"module": "PrefsInitModule", "prefsSettings": "../secrets.json"}]})",
         "modules.json: initModules[0].prefsSettings: must be a path inside the asset folder"},
    };
    for (const Case& c : cases) {
        auto list = ParseProjectInitSettings(c.text, "modules.json", contextWithTemplate("Window"));
        ASSERT_FALSE(list) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: it gives 0 on a match and npos otherwise. Text after the expected part may
        // vary.
        EXPECT_EQ(list.error().rfind(c.message, 0), 0u) << c.what << ": " << list.error();
    }
}

TEST(ModuleListLoader, AFileThatCannotBeReadIsNamed) {
    std::string pattern = (fs::temp_directory_path() / "gridlock-modules-XXXXXX").string();
    // The call replaces the X characters in place, so it needs the string's own writable buffer.
    // The path below must be built afterwards, when the string holds the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path missing = fs::path(pattern) / "modules.json";
    // The folder exists but the file does not yet. An empty context is enough, as neither list in
    // this test names a template.
    auto list = LoadProjectInitSettings(missing, {});
    ASSERT_FALSE(list);
    EXPECT_NE(list.error().find(missing.string()), std::string::npos) << list.error();

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next load reads it. The 7 is valid JSON but not a class name.
    std::ofstream(missing) << R"({"initModules": [{"module": 7}]})";
    list = LoadProjectInitSettings(missing, {});
    ASSERT_FALSE(list);
    // The whole message is compared here, not just its start, with the full file path as the
    // source label.
    EXPECT_EQ(list.error(),
              missing.string() + ": initModules[0].module: must name the module class");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace Kestrel
