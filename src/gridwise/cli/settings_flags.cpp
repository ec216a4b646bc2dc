/*
 * Turns the settings flags into the same sequence of actions on a GridwiseState that the set-up
 * screen performs. ParseSettingsFlags opens the set-up screen. CollectFlags then sorts the known
 * flags into a GivenFlags record and leaves the rest, ApplyChoices makes the list and check-box
 * choices, and ApplyFields types the text fields. ProceedFromSetup runs the final step with the
 * meridian hemisphere. Each stage returns an empty string on success or the first refusal or bad
 * value, and a later stage runs only after the earlier ones succeed. The order matters because
 * earlier choices change which controls DescribeSetupControls reports as enabled.
 */
#include "gridwise/cli/settings_flags.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "common/cli_args.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "gridwise/rules/setup_rules.hpp"

namespace gridwise::cli {

namespace {

// The settings as given on the command line, before they are applied.
struct GivenFlags {
    // Each member is set only when its flag was given; if taken.Values lists a flag twice, the
    // later value overwrites the earlier one.
    std::optional<std::string> direction, projection, system, series, zone, sk63Zone, meridian;
    std::optional<std::string> falseNorthing, falseEasting, semiMajorAxis, invFlattening;
    std::optional<std::string> latitudeOfOrigin, scale;
    // Switches without a value; they are only ever set to true.
    bool noZoneNumber = false;
    bool msk = false;
};

// Pairs a flag name with a member pointer, so that a single loop in CollectFlags can fill any
// value field.
struct ValueFlag {
    std::string_view name;
    std::optional<std::string> GivenFlags::*field;
};

// The array size must match the entry count; CollectFlags builds its list of names for TakeFlags
// from this table.
constexpr std::array<ValueFlag, 13> kValueFlags = {{
    {"--direction", &GivenFlags::direction},
    {"--projection", &GivenFlags::projection},
    {"--system", &GivenFlags::system},
    {"--series", &GivenFlags::series},
    {"--zone", &GivenFlags::zone},
    {"--sk63-zone", &GivenFlags::sk63Zone},
    {"--meridian", &GivenFlags::meridian},
    {"--false-northing", &GivenFlags::falseNorthing},
    {"--false-easting", &GivenFlags::falseEasting},
    {"--a", &GivenFlags::semiMajorAxis},
    {"--inv-f", &GivenFlags::invFlattening},
    {"--lat0", &GivenFlags::latitudeOfOrigin},
    {"--k", &GivenFlags::scale},
}};

// The position here gives the system number as index + 1, so "sk42" is Systems[1] and "user" is
// Systems[5].
constexpr std::array<std::string_view, 5> kSystemNames = {"sk42", "wgs84", "pz90", "sk63", "user"};

std::string BadValue(std::string_view flag, std::string_view value) {
    return "Недопустимое значение " + std::string(flag) + ": \"" + common::VisibleText(value) +
           "\"";
}

// `why` is appended directly after the quoted system name, so callers pass either an empty string
// or text beginning with ": " or " ".
std::string Refused(std::string_view flag, const GridwiseState& state, std::string_view why) {
    return "Флаг " + std::string(flag) + " недоступен для системы \"" +
           state.CurrentSystemRecord().Name + "\"" + std::string(why);
}

constexpr std::string_view kNoZoneNumber = "--no-zone-number";
constexpr std::string_view kMsk = "--msk";

// Reads the flags into `given`; other arguments go to `rest`.
bool CollectFlags(std::span<const std::string> args, std::span<const std::string_view> valueOptions,
                  GivenFlags& given, SettingsFlagsResult& result) {
    std::array<std::string_view, kValueFlags.size()> names{};
    for (std::size_t i = 0; i < kValueFlags.size(); ++i) names[i] = kValueFlags[i].name;
    const std::array<std::string_view, 2> switches = {kNoZoneNumber, kMsk};
    // The caller's own value options are passed through so that their values stay in Rest next to
    // their option and are not read as flags.
    common::TakenFlags taken = common::TakeFlags(args, names, switches, valueOptions);
    result.rest = std::move(taken.Rest);
    result.message = std::move(taken.Problem);
    for (const auto& [name, value] : taken.Values) {
        if (name == kNoZoneNumber || name == kMsk) {
            (name == kMsk ? given.msk : given.noZoneNumber) = true;
            continue;
        }
        for (const ValueFlag& flag : kValueFlags)
            if (flag.name == name) given.*(flag.field) = value;
    }
    // A problem from TakeFlags stops parsing before any choice is applied; Rest and the message
    // have already been moved into result.
    return result.message.empty();
}

// The choices of the set-up screen, in the order the screen takes them.
std::string ApplyChoices(const GivenFlags& given, GridwiseState& state) {
    if (given.projection) {
        if (*given.projection != "gk" && *given.projection != "utm")
            return BadValue("--projection", *given.projection);
        ChooseProjection(state, *given.projection == "utm");
    }
    if (given.system) {
        const auto name = std::find(kSystemNames.begin(), kSystemNames.end(), *given.system);
        if (name == kSystemNames.end()) return BadValue("--system", *given.system);
        // For example, "wgs84" is index 1 and so system number 2; ChooseSystem takes the list
        // position, not this number.
        const int number = static_cast<int>(name - kSystemNames.begin()) + 1;
        const int position = state.Systems[number].ListPosition;
        // A ListPosition of 0 means the current list does not offer the system.
        if (position == 0)
            return "Система \"" + state.Systems[number].Name +
                   "\" не предлагается для проекции UTM";
        ChooseSystem(state, position);
    }
    if (given.direction) {
        if (*given.direction != "to-plane" && *given.direction != "to-geo")
            return BadValue("--direction", *given.direction);
        ChooseDirection(state, *given.direction == "to-plane");
    }
    if (given.msk) {
        // Re-queried here because the projection, system and direction chosen above decide whether
        // the user TM check box is offered.
        if (!DescribeSetupControls(state).userTmOffered) return Refused(kMsk, state, "");
        ClickUserTmCheckBox(state, true);
    }
    // Snapshot taken after --msk is applied, so the zone check box and zone list reflect it.
    const SetupControls controls = DescribeSetupControls(state);
    if (given.noZoneNumber) {
        // The reason depends on the mode: with --msk the zone number is never added; otherwise the
        // central meridian longitude is always added.
        if (!controls.zoneCheckEnabled)
            return Refused("--no-zone-number", state,
                           state.UserTm.Enabled
                               ? ": с --msk номер зоны не добавляется"
                               : ": долгота центрального меридиана добавляется всегда");
        ClickZoneCheckBox(state, false);
    }
    if (given.zone) {
        constexpr std::array<std::string_view, 3> kZones = {"current", "left", "right"};
        const auto zone = std::find(kZones.begin(), kZones.end(), *given.zone);
        if (zone == kZones.end()) return BadValue("--zone", *given.zone);
        // "current" is always accepted; "left" and "right" need zoneChoiceEnabled.
        if (zone != kZones.begin() && !controls.zoneChoiceEnabled)
            return Refused("--zone", state, " в этом направлении расчёта");
        ChooseZoneItem(state, static_cast<int>(zone - kZones.begin()));
    }
    if (given.sk63Zone) {
        // Queried afresh because --no-zone-number may have changed whether the list is enabled.
        // The reason names whichever of system, direction or missing zone number blocks it.
        if (!DescribeSetupControls(state).sk63ZoneListEnabled) {
            const TCHSK& system = state.CurrentSystemRecord();
            return Refused("--sk63-zone", state,
                           !system.Sk63ZoneChoice ? ""
                           : !state.DirectionToPlane ? " в этом направлении расчёта"
                                                     : " без номера зоны в ординате");
        }
        bool ok = true;
        // The zone must lie in 1..kSk63ZoneCount and is passed as a zero-based item, so zone 1
        // becomes item 0.
        const std::int32_t zone = common::ParseUnsignedInt(*given.sk63Zone, ok);
        if (!ok || zone < 1 || zone > kSk63ZoneCount)
            return "Номер зоны СК63 должен быть в пределах 1-20";
        ChooseSk63ZoneItem(state, zone - 1);
    }
    if (given.series) {
        if (*given.series != "3" && *given.series != "4")
            return BadValue("--series", *given.series);
        // "4" selects kKrugerSeries and "3" selects kClassicSeries.
        ChooseAlgorithm(state, *given.series == "4" ? kKrugerSeries : kClassicSeries);
    }
    return {};
}

// The text fields, through the screen's change events.
std::string ApplyFields(const GivenFlags& given, GridwiseState& state, bool& western) {
    const SetupControls controls = DescribeSetupControls(state);
    struct Field {
        const std::optional<std::string>& value;
        std::string_view flag;
        bool editable;
        bool (*edit)(GridwiseState&, std::string_view);
    };
    // Applied in table order and stopped at the first refusal or rejected value. Editability comes
    // from a single snapshot taken before any edit.
    const Field fields[] = {
        {given.falseEasting, "--false-easting", controls.falseOriginEditable, EditFalseEasting},
        {given.falseNorthing, "--false-northing", controls.falseOriginEditable, EditFalseNorthing},
        {given.semiMajorAxis, "--a", controls.ellipsoidEditable, EditSemiMajorAxis},
        {given.invFlattening, "--inv-f", controls.ellipsoidEditable, EditInvFlattening},
        {given.latitudeOfOrigin, "--lat0", controls.userTmEditable, EditLatitudeOfOrigin},
        {given.scale, "--k", controls.userTmEditable, EditScale},
    };
    for (const Field& field : fields) {
        if (!field.value) continue;
        if (!field.editable) return Refused(field.flag, state, "");
        if (!field.edit(state, *field.value)) return BadValue(field.flag, *field.value);
    }
    // Reset even when no meridian is given, so the caller always receives a defined value.
    western = false;
    if (given.meridian) {
        if (!controls.meridianEditable) return Refused("--meridian", state, "");
        std::string_view text = *given.meridian;
        // The last character must be the hemisphere letter; empty text gives '\0', which fails the
        // check.
        const char hemisphere = text.empty() ? '\0' : text.back();
        if (hemisphere != 'E' && hemisphere != 'W' && hemisphere != 'e' && hemisphere != 'w')
            return BadValue("--meridian", *given.meridian);
        western = hemisphere == 'W' || hemisphere == 'w';
        text.remove_suffix(1);
        // DEG[:MIN[:SEC]]; seconds only where the screen lets them be typed (--msk).
        std::string_view parts[3] = {"", "0", "0"};
        std::size_t count = 0;
        // Takes up to three colon-separated parts. Tracing "39:30E" gives text "39:30", parts
        // {"39","30","0"} and count 2. For "39:30:15:10" the loop stops at count 3 with "10" left
        // in text, which is rejected below.
        for (bool more = true; more && count < 3; ++count) {
            const std::size_t colon = text.find(':');
            parts[count] = text.substr(0, colon);
            more = colon != std::string_view::npos;
            text = more ? text.substr(colon + 1) : std::string_view{};
        }
        // Three parts are allowed only when the user TM fields are editable. The edits run in
        // order, and the first one that fails stops the rest.
        if (!text.empty() || (count == 3 && !controls.userTmEditable) ||
            !EditMeridianDegrees(state, parts[0]) || !EditMeridianMinutes(state, parts[1]) ||
            !EditMeridianSeconds(state, parts[2]))
            return BadValue("--meridian", *given.meridian);
    }
    return {};
}

}  // namespace

// OpenSetupScreen puts the state into the screen's starting condition before any flag is applied.
// When CollectFlags fails, the result still carries the rest of the arguments and the problem
// text.
SettingsFlagsResult ParseSettingsFlags(std::span<const std::string> args, GridwiseState& state,
                                       std::span<const std::string_view> valueOptions) {
    SettingsFlagsResult result;
    GivenFlags given;
    bool western = false;
    OpenSetupScreen(state);
    if (!CollectFlags(args, valueOptions, given, result)) {
        result.ok = false;
        return result;
    }
    result.message = ApplyChoices(given, state);
    if (result.message.empty()) result.message = ApplyFields(given, state, western);
    // Runs only when every flag was applied, and receives the hemisphere that ApplyFields read
    // from --meridian.
    if (result.message.empty()) result.message = ProceedFromSetup(state, western);
    result.ok = result.message.empty();
    return result;
}

// The help lines for the settings flags.
std::string_view SettingsFlagsHelp() {
    return "  --direction to-plane|to-geo    B,L => x,y (по умолчанию) или x,y => B,L\n"
           "  --projection gk|utm            Гаусса-Крюгера (по умолчанию) или UTM; как на "
           "экране,\n"
           "                                 ложное смещение на север 0 и в южном полушарии\n"
           "                                 (x < 0); UTM приёмников (10000000 м на юге):\n"
           "                                 gridwise-cli transform --to wgs84/utm:S\n"
           "  --system sk42|wgs84|pz90|sk63|user\n"
           "                                 система координат (по умолчанию sk42)\n"
           "  --series 3|4                   3-членный (по умолчанию) или 4-членный ряд\n"
           "  --zone current|left|right      расчёт для текущей, левой или правой зоны\n"
           "  --no-zone-number               не добавлять номер зоны к ординате (x,y => B,L:\n"
           "                                 не добавлять долготу центрального меридиана)\n"
           "  --sk63-zone N                  номер зоны СК63, 1..20 (по умолчанию 1)\n"
           "  --meridian DEG[:MIN[:SEC]]E|W  долгота центрального меридиана зоны СК63 (секунды\n"
           "                                 только с --msk)\n"
           "  --msk                          пользовательская система как поперечная Меркатора\n"
           "                                 (МСК): свой меридиан, --lat0, --k, False\n"
           "                                 Northing и Easting; без зон и номера зоны (user)\n"
           "  --lat0 DEG                     широта начала координат, градусы (с --msk; 0)\n"
           "  --k K                          масштаб на осевом меридиане (с --msk; 1)\n"
           "  --false-northing M             False Northing, м (sk63, user)\n"
           "  --false-easting M              False Easting, м (sk63, user)\n"
           "  --a M                          большая полуось, м (user)\n"
           "  --inv-f F                      обратное сжатие (user)\n";
}

}  // namespace gridwise::cli
