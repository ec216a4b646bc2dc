/*
 * Runs the point subcommand, which converts one pair of values between geodetic B, L and plane x,
 * y. RunPointCommand builds a fresh state and lets ParseSettingsFlags apply the settings flags and
 * hand back the other arguments. SplitArguments then sorts those into --json, --help and
 * positional values. Unless help is asked for, exactly two values are needed, and
 * state.DirectionToPlane picks ComputeToPlanePoint (hemisphere-aware angles) or ComputeToGeoPoint
 * (signed reals). Both end in Finish, which writes text or JSON and returns 0 or 1; bad input
 * returns 2 before any calculation.
 */
#include "gridwise/cli/point_command.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "common/cli_args.hpp"
#include "common/cli_convert.hpp"
#include "common/line_reasons.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "gridwise/cli/settings_flags.hpp"
#include "gridwise/rules/point_rules.hpp"
#include "gridwise/state.hpp"

namespace gridwise::cli {

namespace {

// Decimal separator passed to every formatting helper in this file, so all text output uses '.'.
constexpr char kSeparator = '.';

// An angle argument: signed decimal degrees, or D:M[:S] with an optional hemisphere letter.
struct AngleArgument {
    common::TDegMinSec angle;  // unsigned, as the point screen holds it while typing
    bool negative = false;     // south or west
    AngleFormat format = AngleFormat::Decimal;
};

// Converts the shared parse result into the screen's form: the magnitude stays unsigned and the
// sign is kept apart in negative. The calculation reads only angle.Value, while Deg/Min/Sec are
// read only when the angle is echoed as text.
std::optional<AngleArgument> ParseAngleArgument(std::string_view text, char positive,
                                                char negative) {
    const std::optional<common::AngleArgument> parsed =
        common::ParseAngleArgument(text, positive, negative);
    // Malformed text gives nullopt; the caller reports which of B or L failed and exits with 2.
    if (!parsed) return std::nullopt;
    AngleArgument result;
    result.negative = parsed->Negative;
    // In the D:M:S branch only the parts are set here, and ComposeDegrees is left to fill Value
    // from them; the decimal branch sets Value directly.
    if (parsed->DegMinSec) {
        result.format = AngleFormat::DegMinSec;
        result.angle.Deg = parsed->Deg;
        result.angle.Min = parsed->Min;
        result.angle.Sec = parsed->Sec;
        ComposeDegrees(result.angle);
    } else {
        result.angle.Value = parsed->Deg;
    }
    return result;
}

// Echoes an angle in the format it was typed in; the hemisphere word is chosen by the sign flag
// from the two names the caller passes (north/east or south/west).
std::string AngleText(const AngleArgument& a, std::string_view north, std::string_view south) {
    const std::string_view hemisphere = a.negative ? south : north;
    if (a.format == AngleFormat::Decimal)
        return DecimalAngleText(a.angle.Value, kSeparator) + " " + std::string(hemisphere);
    // D:M:S form: degrees, minutes and seconds with their marks, then the hemisphere word.
    const DmsTexts t = DmsAngleTexts(a.angle, kSeparator);
    return t.deg + "° " + t.min + "' " + t.sec + "\" " + std::string(hemisphere);
}

// The computed point as the result fields show it: degrees-minutes-seconds and hemisphere.
AngleArgument ResultAngle(double value) {
    AngleArgument a;
    a.angle.Value = value;
    common::SplitDegrees(a.angle);
    // The sign flag, not the split parts, makes AngleText pick the south or west word.
    a.negative = value < 0.0;
    a.format = AngleFormat::DegMinSec;
    return a;
}

// Writes B and L from the texts the caller already prepared. For to-plane, x and y come from
// FormatPointResult; in the to-geo direction the x and y in the result are written with
// PlaneCoordinateText instead. Sheet and auxiliary lines follow, each under its caption.
void WriteText(std::ostream& out, const PointResult& r, const GridwiseState& state,
               const std::string& bText, const std::string& lText) {
    const PointTexts t = FormatPointResult(r, state.DirectionToPlane, kSeparator);
    out << "B: " << bText << '\n' << "L: " << lText << '\n';
    if (state.DirectionToPlane) {
        out << "x: " << t.x << '\n' << "y: " << t.y << '\n';
    } else {
        out << "x: " << PlaneCoordinateText(r.PlanePoint.x, kSeparator) << '\n'
            << "y: " << PlaneCoordinateText(r.PlanePoint.y, kSeparator) << '\n';
    }
    // Sheets are captioned by position in kSheetCaptions, so that array needs an entry for every
    // sheet text.
    for (std::size_t i = 0; i < t.sheets.size(); ++i)
        out << common::CaptionLabel(kSheetCaptions[i]) << ": " << t.sheets[i] << '\n';
    // The order of this array must match kAuxCaptions, which labels it by index.
    const std::string aux[] = {t.scale, t.convergence, t.dsh, t.areaDistortion};
    for (std::size_t i = 0; i < std::size(aux); ++i)
        out << common::CaptionLabel(kAuxCaptions[i]) << ": " << aux[i] << '\n';
}

// Numbers go through JsonNumber at full precision. dsh1000 and area_distortion become null when
// the calculation failed, but the other fields are written in either case.
void WriteJson(std::ostream& out, const PointResult& r) {
    out << "{\"ok\": " << (r.ok ? "true" : "false")
        << ", \"x\": " << common::JsonNumber(r.PlanePoint.x)
        << ", \"y\": " << common::JsonNumber(r.PlanePoint.y)
        << ", \"B\": " << common::JsonNumber(r.CalcPoint.B)
        << ", \"L\": " << common::JsonNumber(r.CalcPoint.L) << ", \"zone\": " << r.zone
        << ", \"scale\": " << common::JsonNumber(r.LengthScale)
        << ", \"convergence\": " << common::JsonNumber(r.Convergence)
        << ", \"dsh1000\": " << (r.ok ? common::JsonNumber(r.Dsh1000) : "null")
        << ", \"area_distortion\": " << (r.ok ? common::JsonNumber(r.AreaDistortion) : "null")
        << ", \"sheets\": " << common::JsonSheetObject(r.allSheets, r.sheetsKnown) << "}\n";
}

// The non-settings arguments after sorting: the two output switches and the positional values in
// order.
struct PointArguments {
    bool json = false;
    bool help = false;
    std::vector<std::string> values;
};

// "--" ends flag scanning, so anything after it, even "--json", is a value. A dash word that
// LooksLikeNegativeNumber accepts (such as -33.5) is a value, so southern or western decimal
// angles need no "--". A lone "-" is also a value. Any other dash word stops the scan with an
// error and false.
bool SplitArguments(const std::vector<std::string>& rest, PointArguments& result,
                    std::ostream& err) {
    bool optionsEnded = false;
    for (const std::string& arg : rest) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--json") {
            result.json = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            result.help = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-' &&
                   !common::LooksLikeNegativeNumber(arg)) {
            err << "Неизвестный флаг: " << common::VisibleText(arg)
                << " (см. gridwise-cli point --help)\n";
            return false;
        } else {
            // Position 0 is B or X and position 1 is L or Y; RunPointCommand checks that there are
            // exactly two.
            result.values.push_back(arg);
        }
    }
    return true;
}

// The result is printed even on failure, so JSON callers still get "ok": false. The failure itself
// is reported by kCalculationError on stderr and exit code 1.
int Finish(const PointResult& r, const GridwiseState& state, bool json, const std::string& bText,
           const std::string& lText, std::ostream& out, std::ostream& err) {
    if (json)
        WriteJson(out, r);
    else
        WriteText(out, r, state, bText, lText);
    if (r.ok) return 0;
    err << kCalculationError << '\n';
    return 1;
}

// Requires a.values to hold two entries, which RunPointCommand guarantees.
int ComputeToPlanePoint(const GridwiseState& state, const PointArguments& a, std::ostream& out,
                        std::ostream& err) {
    const auto b = ParseAngleArgument(a.values[0], 'N', 'S');
    const auto l = ParseAngleArgument(a.values[1], 'E', 'W');
    if (!b || !l) {
        // Latitude is checked first, so when both are bad only the latitude is named.
        err << "Недопустимое значение " << (!b ? "широты" : "долготы") << ": \""
            << a.values[!b ? 0 : 1] << "\"\n";
        return 2;
    }
    // The screen's texts ("от 0 до 90") are for its unsigned fields; the tool takes signed angles.
    std::string message = common::GeoRangeReason(b->negative ? -b->angle.Value : b->angle.Value,
                                                 l->negative ? -l->angle.Value : l->angle.Value);
    // The screen's own check runs only when the signed range check found nothing, so the
    // signed-range message takes precedence.
    if (message.empty()) message = GeoRangeMessage(b->angle, l->angle);
    if (!message.empty()) {
        err << message << '\n';
        return 2;
    }
    // SignedPoint receives the magnitudes and sign flags separately, matching the screen's
    // unsigned fields.
    const PointResult r = ComputeToPlane(
        state, SignedPoint(b->angle.Value, l->angle.Value, b->negative, l->negative));
    return Finish(r, state, a.json, AngleText(*b, kNorth, kSouth), AngleText(*l, kEast, kWest), out,
                  err);
}

int ComputeToGeoPoint(const GridwiseState& state, const PointArguments& a, std::ostream& out,
                      std::ostream& err) {
    bool xOk = true, yOk = true;
    // ParseSignedReal clears its flag on failure, which is why both flags start true.
    const PlaneCoords point{common::ParseSignedReal(a.values[0], xOk),
                            common::ParseSignedReal(a.values[1], yOk)};
    if (!xOk || !yOk) {
        err << "Недопустимое значение " << (!xOk ? "x" : "y") << ": \"" << a.values[!xOk ? 0 : 1]
            << "\"\n";
        return 2;
    }
    // The plane values are checked against the working settings in state.Work; any message ends
    // the command with 2.
    const std::string message = CheckPlaneInput(point, state.Work);
    if (!message.empty()) {
        err << message << '\n';
        return 2;
    }
    const PointResult r = ComputeToGeo(state, point);
    const std::string error(kCalculationError);
    // On failure the B and L lines carry the error text in place of angles; Finish still prints
    // the rest and returns 1.
    const std::string bText = r.ok ? AngleText(ResultAngle(r.CalcPoint.B), kNorth, kSouth) : error;
    const std::string lText = r.ok ? AngleText(ResultAngle(r.CalcPoint.L), kEast, kWest) : error;
    return Finish(r, state, a.json, bText, lText, out, err);
}

}  // namespace

// Settings flags are parsed before the help check so they are removed from the arguments. Help is
// then printed even if a settings flag was bad. An unknown flag seen by SplitArguments still
// returns 2 before help is considered.
int RunPointCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    GridwiseState state = MakeGridwiseState();
    const SettingsFlagsResult settings = ParseSettingsFlags(args, state);
    PointArguments a;
    if (!SplitArguments(settings.rest, a, err)) return 2;
    if (a.help) {
        out << PointCommandHelp() << "\nФлаги настроек:\n"
            << SettingsFlagsHelp() << '\n'
            << common::PointHelpTail(
                   "  gridwise-cli point 55°45'20.5\"N 37°37'06\"E\n"
                   "  gridwise-cli point --direction to-geo 6099167.2394 7372018.4912\n"
                   "  gridwise-cli point --json --projection utm --system wgs84 -33.5 18.4\n");
        return 0;
    }
    if (!settings.ok) {
        err << settings.message << '\n';
        return 2;
    }
    if (a.values.size() != 2) {
        // The expected value names follow the direction that the settings flags selected.
        err << "Нужны два значения: " << (state.DirectionToPlane ? "B L" : "X Y")
            << " (см. gridwise-cli point --help)\n";
        return 2;
    }
    return state.DirectionToPlane ? ComputeToPlanePoint(state, a, out, err)
                                  : ComputeToGeoPoint(state, a, out, err);
}

std::string_view PointCommandHelp() {
    return "gridwise-cli point [флаги] [--json] [--] B L      (B,L => x,y)\n"
           "gridwise-cli point --direction to-geo [флаги] [--json] [--] X Y\n"
           "  B, L: десятичные градусы со знаком (55.75, -37,5) или градусы, минуты, секунды\n"
           "        с буквой N/S/E/W или без: 55°45'20.5\"N, \"55 45 20.5 N\", 55d45m20.5s,\n"
           "        55:45:20.5N; \",\" или \".\" перед долями.\n"
           "  --json  один объект JSON со всеми значениями полной точности\n";
}

}  // namespace gridwise::cli
