/*
 * Builds a line-by-line conversion from one system and form to another by chaining up to three
 * converters: a Gridwise plane-to-geodetic step on the source ellipsoid, a Datumer datum step with
 * a preset, and a Gridwise geodetic-to-plane step on the target ellipsoid. ParseSystemAndForm
 * turns command-line text into a SystemAndForm. BuildChain first calls ChooseDatumStep, which may
 * write the chosen preset into the DatumerState. It then takes each side's ellipsoid from that
 * preset and builds the plane steps from the same settings flags gridwise-cli parses. Every datum
 * lookup goes through the kDatums table, and ChainLines runs the steps in order through two
 * alternating buffers.
 */
#include "transform/chain.hpp"

#include <array>

#include "common/text.hpp"
#include "datumer/files/converters.hpp"
#include "datumer/geodesy/presets.hpp"
#include "datumer/rules/point_rules.hpp"
#include "gridwise/cli/settings_flags.hpp"
#include "gridwise/files/converters.hpp"
#include "gridwise/state.hpp"
#include "transform/sk63_ordinates.hpp"
#include "transform/tm_form.hpp"
#include "transform/utm_zones.hpp"

namespace transform {

namespace {

// One row per Datum; `ellipsoid` is the index SideEllipsoid uses when no preset changes the datum.
struct DatumInfo {
    Datum datum;
    std::string_view key;         // as written on the command line
    std::string_view presetName;  // as the presets name the system
    std::string_view gridSystem;  // gridwise-cli's --system with the same ellipsoid
    int ellipsoid;                // Datumer's ellipsoid of the system
};

// Keys are distinct, so a key matches at most one row. Sk95 borrows sk42's Gridwise system because
// both use ellipsoid 1, and Gsk2011 goes through Gridwise's user system with ellipsoid 8.
constexpr std::array<DatumInfo, 8> kDatums = {{
    {Datum::Sk42, "sk42", "СК42", "sk42", 1},
    {Datum::Sk95, "sk95", "СК95", "sk42", 1},
    {Datum::Pz9001, "pz90", "ПЗ90.01", "pz90", 3},
    {Datum::Pz9002, "pz90.02", "ПЗ90.02", "pz90", 7},
    {Datum::Pz9011, "pz90.11", "ПЗ90.11", "pz90", 7},
    {Datum::Wgs84, "wgs84", "WGS84", "wgs84", 2},
    {Datum::Gsk2011, "gsk2011", "ГСК-2011", "user", 8},
    {Datum::User, "user", datumer::kUserSystemName, "user", 0},
}};

// Linear search over the eight rows; a value with no row would fall back to the Sk42 row, though
// each enumerator has one.
const DatumInfo& InfoOf(Datum datum) {
    for (const DatumInfo& info : kDatums)
        if (info.datum == datum) return info;
    return kDatums.front();
}

// The first preset from `from` to `to`, or 0.
int PresetOfPair(const datumer::DatumerState& datums, Datum from, Datum to) {
    // Presets are numbered 1..kPresetCount and the user preset is skipped, so only built-in pairs
    // are found; for Sk42 => Wgs84 the lowest-numbered preset from "СК42" to "WGS84" wins.
    for (int i = 1; i <= datumer::kPresetCount; ++i) {
        if (i == datumer::kUserPreset) continue;
        const datumer::TCHSK& preset = datumer::PresetAt(datums, i);
        if (preset.SourceName == InfoOf(from).presetName &&
            preset.TargetName == InfoOf(to).presetName)
            return i;
    }
    // No preset connects the pair; callers read 0 as "none found".
    return 0;
}

// The Gridwise step of one side: x, y => B, L of the source (toPlane false) or B, L => x, y of the
// target, on `ellipsoid`, through the same settings as gridwise-cli's flags.
std::string PlaneStep(const SystemAndForm& system, const datumer::TELL& ellipsoid, bool toPlane,
                      const ChainOptions& options, gridwise::PrecisionOptions decimals,
                      common::LineFunction& lines) {
    // The Tm form needs no settings flags: its projection comes from the parsed text, and only the
    // ellipsoid comes from the datum side.
    if (system.form == Form::Tm) {
        gridwise::TWorkStructure work;
        work.Ell = ellipsoid;
        lines = gridwise::TransverseMercatorLines(system.tm, gridwise::DeriveEllipsoid(work.Ell),
                                                  toPlane, options.Algorithm, decimals);
        return {};
    }
    // The other forms build the settings exactly as gridwise-cli parses its own flags, so the step
    // computes what the tool would with those flags.
    std::vector<std::string> args = {"--direction", toPlane ? "to-plane" : "to-geo"};
    if (system.form == Form::Sk63) {
        if (system.datum != Datum::Sk42 && system.datum != Datum::Sk95)
            return "Зоны СК63 есть только у систем sk42 и sk95";
        // The SK63 meridian and zone flags from the options follow "--system sk63" and are parsed
        // with it.
        args.insert(args.end(), {"--system", "sk63"});
        args.insert(args.end(), options.Sk63Flags.begin(), options.Sk63Flags.end());
    } else {
        args.insert(args.end(), {"--projection", system.form == Form::Utm ? "utm" : "gk",
                                 "--system", std::string(InfoOf(system.datum).gridSystem)});
    }
    // A fresh state per step; a flag the parser rejects returns its message as the reason for the
    // whole chain.
    gridwise::GridwiseState state = gridwise::MakeGridwiseState();
    const gridwise::cli::SettingsFlagsResult settings =
        gridwise::cli::ParseSettingsFlags(args, state);
    if (!settings.ok) return settings.message;
    state.Algorithm = options.Algorithm;
    // The ellipsoid of the datum step's side, so that both steps work on one surface.
    state.Work.Ell = ellipsoid;
    // UTM toward the plane uses its own line function with the zone and hemisphere; every other
    // plane step goes through the point list below.
    if (system.form == Form::Utm && toPlane) {
        lines = UtmToPlaneLines(state.Work, state.Algorithm, decimals, system.zone, system.south);
        return {};
    }
    // Southern UTM northings are read with the southern false northing before the inverse step.
    if (system.south) state.Work.FalseNorthing = kUtmSouthFalseNorthing;
    if (system.zone != 0) {
        // Ordinates without a zone number are those of the zone's own meridian.
        state.Work.UserMeridian = true;
        // The fixed meridian replaces zone numbering: no zone number is added and the SK63 zone
        // and shift are cleared, so for "gk:7" every ordinate is taken on 39°.
        state.Work.CentralMeridian = ZoneMeridian(system.form, system.zone);
        state.Work.AddZoneNumber = false;
        state.Work.Sk63Zone = 0;
        state.Work.ZoneShift = 0;
    }
    lines = gridwise::PointListLines(state.Work, gridwise::DeriveEllipsoid(state.Work.Ell), toPlane,
                                     state.Algorithm, decimals);
    if (system.form == Form::Sk63 && !toPlane) lines = WithSk63ZoneDropped(std::move(lines));
    return {};
}

// A side passes when it is User or matches the preset's system name; otherwise the refusal names
// both the preset's pair and the requested pair.
std::string PresetRefusal(const datumer::DatumerState& datums, int preset,
                          const SystemAndForm& from, const SystemAndForm& to) {
    const datumer::TCHSK& record = datumer::PresetAt(datums, preset);
    const bool fromOk =
        from.datum == Datum::User || record.SourceName == InfoOf(from.datum).presetName;
    const bool toOk = to.datum == Datum::User || record.TargetName == InfoOf(to.datum).presetName;
    if (fromOk && toOk) return {};
    return "Вариант " + std::to_string(preset) + " пересчитывает " + record.SourceName + " => " +
           record.TargetName + ", а не " + std::string(InfoOf(from.datum).presetName) + " => " +
           std::string(InfoOf(to.datum).presetName);
}

}  // namespace

// Same parse with the reason discarded.
std::optional<SystemAndForm> ParseSystemAndForm(std::string_view text) {
    std::string problem;
    return ParseSystemAndForm(text, problem);
}

// The text is "datum[/form[:zone]]". `problem` is set before each check, so on nullopt it holds
// the part that failed; on success it is left holding a stale message.
std::optional<SystemAndForm> ParseSystemAndForm(std::string_view text, std::string& problem) {
    const std::size_t slash = text.find('/');
    const std::string_view datumKey = text.substr(0, slash);
    SystemAndForm system;
    bool known = false;
    for (const DatumInfo& info : kDatums)
        if (info.key == datumKey) system.datum = info.datum, known = true;
    problem = "неизвестная система \"" + std::string(datumKey) + "\"";
    if (!known) return std::nullopt;
    if (slash == std::string_view::npos) return system;
    std::string_view form = text.substr(slash + 1);
    problem = "неизвестный вид \"" + std::string(form) + "\"";
    // "tm" alone or followed by a space or comma; the rest after those two letters, separator
    // included, goes to ParseTmParameters.
    if (form == "tm" || form.starts_with("tm ") || form.starts_with("tm,")) {
        const std::optional<common::TransverseMercator> tm =
            ParseTmParameters(form.substr(2), problem);
        if (!tm) return std::nullopt;
        system.form = Form::Tm;
        system.tm = *tm;
        return system;
    }
    const std::size_t colon = form.find(':');
    const std::string_view zone = colon == std::string_view::npos ? "" : form.substr(colon + 1);
    form = form.substr(0, colon);
    if (form == "geo")
        system.form = Form::Geodetic;
    else if (form == "gk")
        system.form = Form::GaussKruger;
    else if (form == "utm")
        system.form = Form::Utm;
    else if (form == "sk63")
        system.form = Form::Sk63;
    else
        return std::nullopt;
    // No colon: zone 0, so ordinates carry the zone number in their millions.
    if (colon == std::string_view::npos) return system;
    std::string_view number = zone;
    // A trailing S or N on a UTM zone sets the hemisphere: "34S" gives south and zone 34, while
    // "S" alone gives south with zone 0.
    if (system.form == Form::Utm && !zone.empty() && (zone.back() == 'S' || zone.back() == 'N')) {
        system.south = zone.back() == 'S';
        number.remove_suffix(1);
        if (number.empty()) return system;
    }
    bool ok = true;
    const std::int32_t value = common::ParseUnsignedInt(number, ok);
    const bool zoned = system.form == Form::GaussKruger || system.form == Form::Utm;
    // Only gk and utm take a zone, and only 1..60; "geo:7", "sk63:1" and "utm:0" are all refused.
    if (!ok || !zoned || value < 1 || value > 60) return std::nullopt;
    system.zone = value;
    return system;
}

// Geodetic, Sk63 and Tm return early; gk and utm fall through to add zone and hemisphere and close
// the bracket, e.g. "WGS84 x, y (UTM, зона 34, южное полушарие)".
std::string SystemLabel(const SystemAndForm& system) {
    std::string label(InfoOf(system.datum).presetName);
    switch (system.form) {
        case Form::Geodetic:
            return label + " B, L";
        case Form::Sk63:
            return label + " x, y (СК63)";
        case Form::Tm:
            return (system.name.empty() ? label : system.name + " - " + label) +
                   " x, y (поперечная Меркатора: " + gridwise::TmLabel(system.tm) + ")";
        case Form::GaussKruger:
            label += " x, y (Гаусса-Крюгера";
            break;
        case Form::Utm:
            label += " x, y (UTM";
            break;
    }
    if (system.zone != 0) label += ", зона " + std::to_string(system.zone);
    if (system.south) label += ", южное полушарие";
    return label + ")";
}

// A single step is returned as is. Otherwise step i writes buffers[i % 2] while reading the view
// into the previous buffer, so two buffers are needed; the last step writes straight to `out`. The
// buffers live in the mutable lambda and are reused for each line.
common::LineFunction ChainLines(std::vector<common::LineFunction> steps) {
    if (steps.size() == 1) return std::move(steps.front());
    return [steps = std::move(steps), buffers = std::array<std::string, 2>()](
               std::string_view line, std::string& out) mutable {
        std::string_view current = line;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::string& next = i + 1 == steps.size() ? out : buffers[i % 2];
            next.clear();
            if (!steps[i](current, next)) {
                if (&next != &out) out = next;  // the reason the step gave
                return false;
            }
            current = next;
        }
        return true;
    };
}

std::string_view SystemName(Datum datum) {
    return InfoOf(datum).presetName;
}

// User is skipped, so the hand-made system's name never resolves to a datum.
std::optional<Datum> DatumNamed(std::string_view presetName) {
    for (const DatumInfo& info : kDatums)
        if (info.datum != Datum::User && info.presetName == presetName) return info.datum;
    return std::nullopt;
}

// The early refusal for a User side without --preset leaves `preset` untouched. Otherwise: a given
// preset is the one already selected in `datums`, checked against the pair; different datums look
// up their pair's preset. The same datum without --preset stays 0.
std::string ChooseDatumStep(const SystemAndForm& from, const SystemAndForm& to, bool presetGiven,
                            datumer::DatumerState& datums, int& preset) {
    const bool userSide = from.datum == Datum::User || to.datum == Datum::User;
    if (userSide && !presetGiven) return "Для системы user нужен вариант преобразования (--preset)";
    preset = 0;
    if (presetGiven) {
        preset = datums.SelectedPreset;
        if (std::string refusal = PresetRefusal(datums, preset, from, to); !refusal.empty())
            return refusal;
    } else if (from.datum != to.datum) {
        preset = PresetOfPair(datums, from.datum, to.datum);
        if (preset == 0)
            return "Нет варианта преобразования " + std::string(InfoOf(from.datum).presetName) +
                   " => " + std::string(InfoOf(to.datum).presetName) + " (укажите --preset)";
        // SelectedPreset is set before EnterPointScreen, which receives the state with the new
        // choice.
        datums.SelectedPreset = preset;
        datumer::EnterPointScreen(datums);
    }
    return {};
}

// With a preset, both plane steps use that preset's source or target ellipsoid, so they work on
// the same surface as the datum step.
const datumer::TELL& SideEllipsoid(const datumer::DatumerState& datums, int preset, Datum datum,
                                   bool source) {
    if (preset == 0) return datumer::EllipsoidAt(datums, InfoOf(datum).ellipsoid);
    const datumer::TCHSK& record = datumer::PresetAt(datums, preset);
    return datumer::EllipsoidAt(datums, source ? record.SourceEll : record.TargetEll);
}

// Gauss-Krueger zone 7 gives 39°; UTM zone 37 gives 39° and zone 1 gives -177°.
double ZoneMeridian(Form form, int zone) {
    return form == Form::Utm ? 6.0 * zone - 183.0 : 6.0 * zone - 3.0;
}

std::string BuildChain(const SystemAndForm& from, const SystemAndForm& to, bool presetGiven,
                       datumer::DatumerState& datums, const ChainOptions& options, Chain& chain) {
    if (std::string problem = ChooseDatumStep(from, to, presetGiven, datums, chain.Preset);
        !problem.empty())
        return problem;
    const bool fromPlane = from.form != Form::Geodetic;
    const bool toPlane = to.form != Form::Geodetic;
    // Geodetic to geodetic without a datum change would copy lines unchanged, so it is refused.
    if (!fromPlane && !toPlane && chain.Preset == 0)
        return "Системы совпадают: пересчитывать нечего";

    const datumer::TELL& fromEllipsoid = SideEllipsoid(datums, chain.Preset, from.datum, true);
    const datumer::TELL& toEllipsoid = SideEllipsoid(datums, chain.Preset, to.datum, false);
    // Between steps the finest decimals both tools write.
    constexpr std::uint8_t kInnerAngle = 10, kInnerHeight = 4;
    std::vector<common::LineFunction> steps;
    if (fromPlane) {
        // The source plane step is the last one only with no datum step and a geodetic target;
        // only then does it write the user's angle and height decimals instead of 10 and 4. Plane
        // decimals are always the user's.
        const bool last = chain.Preset == 0 && !toPlane;
        const gridwise::PrecisionOptions decimals{last ? options.AngleDecimals : kInnerAngle,
                                                  options.PlaneDecimals,
                                                  last ? options.HeightDecimals : kInnerHeight};
        common::LineFunction lines;
        if (std::string problem = PlaneStep(from, fromEllipsoid, false, options, decimals, lines);
            !problem.empty())
            return problem;
        steps.push_back(std::move(lines));
    }
    if (chain.Preset != 0) {
        datumer::PointListOptions datumOptions;
        datumOptions.HeightMode = options.HeightMode;
        // The datum step writes inner decimals only when a plane step follows it.
        datumOptions.AnglePrecision = toPlane ? kInnerAngle : options.AngleDecimals;
        datumOptions.HeightPrecision = toPlane ? kInnerHeight : options.HeightDecimals;
        steps.push_back(datumer::PointListDatumLines(datums.Params, datumOptions));
    }
    if (toPlane) {
        const gridwise::PrecisionOptions decimals{options.AngleDecimals, options.PlaneDecimals,
                                                  options.HeightDecimals};
        common::LineFunction lines;
        if (std::string problem = PlaneStep(to, toEllipsoid, true, options, decimals, lines);
            !problem.empty())
            return problem;
        steps.push_back(std::move(lines));
    }
    // At least one step exists here: the only case with none was refused above.
    chain.Lines = ChainLines(std::move(steps));
    chain.Summary = "Пересчёт " + SystemLabel(from) + " => " + SystemLabel(to);
    if (chain.Preset != 0) chain.Summary += " (вариант " + std::to_string(chain.Preset) + ")";
    return {};
}

}  // namespace transform
