/*
 * Runs the point subcommand, which transforms one point B L H with the selected preset and prints
 * it as text or JSON. Preset flags are applied first, and then --json, "--" and exactly three
 * values are taken from what remains. The angles are parsed, range-checked as signed degrees,
 * stored as the point screen's unsigned parts and passed to ComputePoint. The writers then read
 * the target coordinates, sheet names and geocentric shift from the state; every input error goes
 * to err with exit code 2.
 */
#include "datumer/cli/point_command.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "common/cli_args.hpp"
#include "common/cli_convert.hpp"
#include "common/line_reasons.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "datumer/cli/preset_flags.hpp"
#include "datumer/rules/point_rules.hpp"

namespace datumer::cli {

namespace {

constexpr std::string_view kJsonFlag = "--json";

// The four sheet names in a fixed order; WriteLines labels them with kSheetRowLabels by the same
// index.
std::array<std::string_view, 4> SheetFields(const common::TNom& nom) {
    return {nom.Sheet1M, nom.Sheet500k, nom.Sheet200k, nom.Sheet10k};
}

// A JSON array of the four names, with ", " before every name except the first.
std::string JsonSheets(const common::TNom& nom) {
    std::string list = "[";
    for (const std::string_view name : SheetFields(nom)) {
        if (list.size() > 1) list += ", ";
        list += common::JsonString(name);
    }
    return list + "]";
}

// The keys both tools share come first: "ok", the point (here the result in the target system),
// its sheets at all seven scales; then Datumer's own values.
void WriteJson(const DatumerState& state, std::ostream& out) {
    const PointState& p = state.Point;
    const GeocentricShift& s = state.PointShift;
    // Sheet names at every scale are derived here from the stored coordinates, separately from the
    // four names already held in SourceNom and TargetNom.
    const common::TNom2 target = common::AllSheetNames(p.B2, p.L2, common::kDatumerPolarMessages);
    const common::TNom2 source = common::AllSheetNames(p.B1, p.L1, common::kDatumerPolarMessages);
    out << "{\"ok\": true, \"B\": " << common::JsonNumber(p.B2)
        << ", \"L\": " << common::JsonNumber(p.L2) << ", \"H\": " << common::JsonNumber(p.H2)
        << ", \"sheets\": " << common::JsonSheetObject(target)
        << ", \"B1\": " << common::JsonNumber(p.B1) << ", \"L1\": " << common::JsonNumber(p.L1)
        << ", \"H1\": " << common::JsonNumber(p.H1)
        << ", \"source_sheets_by_scale\": " << common::JsonSheetObject(source)
        << ", \"B2\": " << common::JsonNumber(p.B2) << ", \"L2\": " << common::JsonNumber(p.L2)
        << ", \"H2\": " << common::JsonNumber(p.H2) << ", \"dX\": " << common::JsonNumber(s.dX)
        << ", \"dY\": " << common::JsonNumber(s.dY) << ", \"dZ\": " << common::JsonNumber(s.dZ)
        << ", \"source_sheets\": " << JsonSheets(state.SourceNom)
        << ", \"target_sheets\": " << JsonSheets(state.TargetNom) << "}\n";
}

// Formats the result with the result-screen texts in both angle forms. Edits 0 to 2 hold the
// latitude degrees, minutes and seconds, 3 to 5 the longitude, and 6 the height; the decimal form
// uses only the degree fields.
void WriteLines(const DatumerState& state, std::ostream& out) {
    const PointState& p = state.Point;
    const TCHSK& preset = PresetAt(state, state.SelectedPreset);
    const ResultTexts dms = ShowResultTexts(p, AngleFormat::DegMinSec, '.');
    const ResultTexts decimal = ShowResultTexts(p, AngleFormat::Decimal, '.');
    out << "Исходная СК: " << preset.SourceName << '\n'
        << "Целевая СК: " << preset.TargetName << '\n'
        << "B2 (ггг/мм/сс.сссссс): " << dms.Edits[0] << "°" << dms.Edits[1] << "'" << dms.Edits[2]
        << "\" " << dms.LatitudeHemisphere << '\n'
        << "B2 (ггг.гггггггггг): " << decimal.Edits[0] << ' ' << decimal.LatitudeHemisphere << '\n'
        << "L2 (ггг/мм/сс.сссссс): " << dms.Edits[3] << "°" << dms.Edits[4] << "'" << dms.Edits[5]
        << "\" " << dms.LongitudeHemisphere << '\n'
        << "L2 (ггг.гггггггггг): " << decimal.Edits[3] << ' ' << decimal.LongitudeHemisphere << '\n'
        << "H2 (м): " << dms.Edits[6] << '\n';
    const auto writeSheets = [&](std::string_view system, const common::TNom& nom) {
        const auto names = SheetFields(nom);
        for (std::size_t i = 0; i < names.size(); ++i) {
            out << system << ' ' << common::CaptionLabel(kSheetRowLabels[i]) << ": " << names[i]
                << '\n';
        }
    };
    writeSheets("Исходная СК", state.SourceNom);
    writeSheets("Целевая СК", state.TargetNom);
    const auto shift = ShiftTexts(state.PointShift, '.');
    for (std::size_t i = 0; i < shift.size(); ++i) {
        out << common::CaptionLabel(kShiftRowLabels[i]) << ": " << shift[i] << '\n';
    }
}

}  // namespace

int RunPointCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // Help is looked for before any parsing, so it wins over invalid flags; the scan stops at
    // "--", after which "-h" would be a value.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            out << PointCommandHelp() << PresetFlagsHelp() << '\n'
                << common::PointHelpTail(
                       "  datumer-cli point 55°45'20.5\"N 37°37'06\"E 150\n"
                       "  datumer-cli point --json --preset 20 -33.9 18.4 250\n");
            return 0;
        }
    }
    DatumerState state = MakeDatumerState();
    // No value options are passed, so every argument left after the preset flags is read by the
    // loop below.
    const PresetFlagsResult flags = ParsePresetFlags(args, state);
    if (!flags.ok) {
        err << flags.message << '\n';
        return 2;
    }
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string_view> values;
    // Before "--", an argument starting with "-" is a value only if it looks like a negative
    // number, so -33.9 is taken as a latitude but -x is rejected. After "--", everything is a
    // value, --json included.
    for (const std::string& arg : flags.rest) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == kJsonFlag) {
            json = true;
        } else if (!optionsEnded && arg.starts_with("-") && !common::LooksLikeNegativeNumber(arg)) {
            err << "Неизвестный флаг: " << common::VisibleText(arg) << '\n';
            return 2;
        } else {
            values.push_back(arg);
        }
    }
    if (values.size() != 3) {
        err << "Нужны три значения: B L H (см. datumer-cli --help)\n";
        return 2;
    }
    // Each angle gets its own hemisphere letters. On failure the message names the latitude if it
    // failed, even when both did, and otherwise the longitude.
    const auto b = common::ParseAngleArgument(values[0], 'N', 'S');
    const auto l = common::ParseAngleArgument(values[1], 'E', 'W');
    if (!b || !l) {
        err << "Некорректная " << (b ? "долгота" : "широта") << ": "
            << common::VisibleText(b ? values[1] : values[0]) << '\n';
        return 2;
    }
    bool heightOk = true;
    const double height = common::ParseSignedReal(values[2], heightOk);
    if (!heightOk) {
        err << "Некорректная высота: " << common::VisibleText(values[2]) << '\n';
        return 2;
    }
    // Decimal degrees enter as whole-degree parts with zero minutes and seconds, which forms the
    // same value exactly and passes the same checks.
    PointState& p = state.Point;
    p.B1Deg = b->Deg, p.B1Min = b->Min, p.B1Sec = b->Sec;
    p.L1Deg = l->Deg, p.L1Min = l->Min, p.L1Sec = l->Sec;
    p.H1 = height;
    // The screen's texts ("0..90") are for its unsigned fields; the tool takes signed angles.
    const auto signedAngle = [](const common::AngleArgument& a) {
        const double value = a.Deg + a.Min / 60.0 + a.Sec / 3600.0;
        return a.Negative ? -value : value;
    };
    // The range is checked on the signed values before ComputePoint runs, so an out-of-range point
    // never reaches the transformation.
    if (const std::string range = common::GeoRangeReason(signedAngle(*b), signedAngle(*l));
        !range.empty()) {
        err << range << '\n';
        return 2;
    }
    // The signs go in separately because the stored degree, minute and second parts are unsigned;
    // a returned message means the point was refused, giving exit 2.
    if (const auto message =
            ComputePoint(state, AngleFormat::DegMinSec, b->Negative, l->Negative)) {
        err << *message << '\n';
        return 2;
    }
    if (json) {
        WriteJson(state, out);
    } else {
        WriteLines(state, out);
    }
    return 0;
}

// Also printed by main's general help, so it begins with the full call line.
std::string_view PointCommandHelp() {
    return "datumer-cli point [флаги] [--json] [--] B L H\n"
           "  B, L: градусы со знаком (55.75, -33.9) или градусы, минуты, секунды с буквой N/S,\n"
           "        E/W или без: 55°45'20.5\"N, \"55 45 20.5 N\", 55d45m20.5s, 55:45:20.5N\n"
           "  H: эллипсоидальная высота, метры (-1000..10000)\n"
           "  --json            все значения полной точности одним объектом JSON\n";
}

}  // namespace datumer::cli
