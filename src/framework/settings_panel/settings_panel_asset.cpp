/*
 * Turns the JSON text of a settings column into a SettingsPanelAsset, or into a failure naming the
 * first problem found. The helpers return an empty optional on success and a Problem otherwise,
 * and callers stop at the first Problem. ParseSettingsPanelAsset checks the top-level key names,
 * then the numbers, then hands the animation object to readAnimation.
 */
#include "framework/settings_panel/settings_panel_asset.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace Kestrel {

namespace {

using nlohmann::json;

// The field is a dotted path such as animation.kind, and is empty when the text as a whole is at
// fault.
struct Problem {
    std::string field;
    std::string reason;
};

// Reads a required number and leaves out untouched on failure. Despite its name, positive lets 0
// through and refuses only negative values such as -0.1.
std::optional<Problem> number(const json& object, const std::string& at, const char* field,
                              float& out, bool positive) {
    if (!object.contains(field)) return Problem{at + field, "is missing"};
    const json& v = object[field];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || (positive && v.get<double>() < 0.0))
        return Problem{at + field,
                       positive ? "must be a number of seconds, 0 or more" : "must be a number"};
    out = v.get<float>();
    return std::nullopt;
}

std::optional<Problem> easing(const json& object, const std::string& at, const char* field,
                              Ease::Type& out) {
    // An absent easing is no error: out keeps the default its animation was constructed with.
    if (!object.contains(field)) return std::nullopt;
    const json& v = object[field];
    std::optional<Ease::Type> type =
        v.is_string() ? Ease::TypeNamed(v.get<std::string>()) : std::nullopt;
    if (!type) return Problem{at + field, "must name an easing curve, such as \"BackOut\""};
    out = *type;
    return std::nullopt;
}

std::optional<Problem> readAnimation(const json& a, std::shared_ptr<SettingsAnimation>& out) {
    const std::string at = "animation.";
    if (!a.is_object()) return Problem{"animation", "must be an object"};
    // A missing or non-text kind becomes empty and ends in the last branch, with the same message
    // as an unknown name.
    const std::string kind =
        a.contains("kind") && a["kind"].is_string() ? a["kind"].get<std::string>() : "";
    std::vector<const char*> own;
    if (kind == "SettingsPositionAnimation") {
        auto p = std::make_shared<SettingsPositionAnimation>();
        if (auto e = number(a, at, "elementMovementDuration", p->elementMovementDuration, true))
            return e;
        if (auto e = number(a, at, "offsetPosition", p->offsetPosition, false)) return e;
        own = {"elementMovementDuration", "offsetPosition"};
        out = p;
    } else if (kind == "SettingsFadeAnimation") {
        auto f = std::make_shared<SettingsFadeAnimation>();
        if (auto e = number(a, at, "elementFadeDuration", f->elementFadeDuration, true)) return e;
        own = {"elementFadeDuration"};
        out = f;
    } else if (kind == "SettingsScaleAnimation") {
        auto s = std::make_shared<SettingsScaleAnimation>();
        if (auto e = number(a, at, "elementMovementDuration", s->elementMovementDuration, true))
            return e;
        own = {"elementMovementDuration"};
        out = s;
    } else {
        return Problem{at + "kind",
                       "must be SettingsPositionAnimation, SettingsFadeAnimation or "
                       "SettingsScaleAnimation"};
    }
    // Runs after the kind's own fields are read, so a misspelt elementFadeDuration is reported as
    // missing, not as unknown. An offsetPosition under SettingsFadeAnimation passes the reads
    // above and is refused here.
    for (const auto& [key, value] : a.items()) {
        bool known = key == "kind" || key == "initialDelay" || key == "elementDelay" ||
                     key == "showEasing" || key == "hideEasing";
        for (const char* k : own)
            known = known || key == k;
        if (!known) return Problem{at + key, "is not a field of " + kind};
    }
    // The shared fields are written through the base pointer, which is set only once a kind has
    // been chosen.
    if (auto e = number(a, at, "initialDelay", out->initialDelay, true)) return e;
    if (auto e = number(a, at, "elementDelay", out->elementDelay, true)) return e;
    if (auto e = easing(a, at, "showEasing", out->showEasing)) return e;
    if (auto e = easing(a, at, "hideEasing", out->hideEasing)) return e;
    return std::nullopt;
}

}  // namespace

gridlock::Result<SettingsPanelAsset> ParseSettingsPanelAsset(std::string_view text,
                                                             const std::string& source) {
    // Joins source, field and reason, leaving out the middle part when the field is empty:
    // "a.json: not a JSON object", but "a.json: animation: is missing".
    auto fail = [&source](const Problem& p) {
        return gridlock::Failure{source + (p.field.empty() ? "" : ": " + p.field) + ": " +
                                 p.reason};
    };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail({"", "not a JSON object"});
    // Checked before any value is read, so a misspelt key is reported as it was written, not as a
    // missing field.
    for (const auto& [key, value] : root.items())
        if (key != "xPanelPosition" && key != "yPanelPosition" && key != "elementSpace" &&
            key != "animation")
            return fail({key, "is not a field of the settings panel"});
    SettingsPanelAsset asset;
    if (auto e = number(root, "", "xPanelPosition", asset.xPanelPosition, false)) return fail(*e);
    if (auto e = number(root, "", "yPanelPosition", asset.yPanelPosition, false)) return fail(*e);
    if (auto e = number(root, "", "elementSpace", asset.elementSpace, false)) return fail(*e);
    if (!root.contains("animation")) return fail({"animation", "is missing"});
    if (auto e = readAnimation(root["animation"], asset.animation)) return fail(*e);
    return asset;
}

}  // namespace Kestrel
