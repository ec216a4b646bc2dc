/*
 * Runs the single-point screen of "РАСЧЁТ": field editing, range checks, computation in either
 * direction and result texts. EditPointField parses one field into state.Point and records its
 * validity in state.PointValid. ComputePoint checks the input for the chosen direction and calls
 * ComputeToPlane or ComputeToGeo. Those use the user transverse Mercator when
 * UserTransverseMercator gives one, and the work settings' projection otherwise. CompleteResult
 * then adds zone, auxiliary values, sheets, dSH and area distortion, and FormatPointResult turns
 * the result into texts, putting kNoValue or kCalculationError where nothing was computed.
 */
#include "gridwise/rules/point_rules.hpp"

#include <cmath>

#include "gridwise/geodesy/tm_projection.hpp"
#include "gridwise/geodesy/zones.hpp"

namespace gridwise {

namespace {

// Range checks of "РАСЧЁТ": a check fails when `fails` holds; the first failing one is reported.
struct PointCheck {
    // fails is true when the check did not pass; message is the text reported for it.
    bool fails;
    const char* message;
};

template <std::size_t N>
std::string FirstFailure(const PointCheck (&checks)[N]) {
    // Checks run in array order, so earlier entries take priority; no failure gives an empty
    // string.
    for (const PointCheck& check : checks)
        if (check.fails) return check.message;
    return {};
}

// The general text of a whole number held as a double (degrees and minutes of a split angle).
std::string WholeNumberText(double value) {
    // Non-finite values and those of magnitude 1e15 or more give kNoValue; others are truncated by
    // the cast, e.g. 37.0 gives "37".
    if (!std::isfinite(value) || std::fabs(value) >= 1.0e15) return std::string(kNoValue);
    return std::to_string(static_cast<long long>(value));
}

std::string TwoDigitWholeNumberText(double value) {
    const std::string text = WholeNumberText(value);
    // Pads values below 10 with a leading zero, e.g. 5 gives "05".
    return value < 10.0 ? "0" + text : text;
}

common::TDegMinSec SplitAngle(double value) {
    common::TDegMinSec angle;
    // Only Value is set; the parts are left to common::SplitDegrees.
    angle.Value = value;
    common::SplitDegrees(angle);
    return angle;
}

// Steps 7 and 8 of "РАСЧЁТ": the zone and auxiliary values, then, once the projection succeeded,
// sheet names (when the longitude is absolute), dSH and area distortion. A point of the user
// system's transverse Mercator has no zone and an absolute longitude.
PointResult CompleteResult(const TEllConst& ell, const AuxValues& aux, int zone, bool sheetsKnown,
                           PointResult result) {
    // The zone and auxiliary values are stored even when the projection failed; sheets, dSH and
    // distortion are filled only on success.
    result.zone = zone;
    result.LengthScale = aux.scale;
    result.Convergence = aux.convergence;
    if (!result.ok) return result;
    result.sheetsKnown = sheetsKnown;
    if (result.sheetsKnown) {
        result.sheets = common::SheetNames(result.CalcPoint.B, result.CalcPoint.L);
        result.allSheets = common::AllSheetNames(result.CalcPoint.B, result.CalcPoint.L);
    }
    result.Dsh1000 = MeridianArcGain1000(ell, result.CalcPoint.B) * 1000.0;
    // Parts per thousand of area: a length scale of 1.0004 gives (1.00080016 − 1)·1000 ≈ 0.80016.
    result.AreaDistortion = (result.LengthScale * result.LengthScale - 1.0) * 1000.0;
    return result;
}

}  // namespace

void ResetPointState(GridwiseState& state) {
    state.Point = PointScreenValues{};
    // Validity returns to the defaults along with the values.
    state.PointValid = state.DefaultValid;
}

bool EditPointField(GridwiseState& state, int field, AngleFormat format, std::string_view text) {
    PointScreenValues& p = state.Point;
    const bool decimal = format == AngleFormat::Decimal;
    bool ok = true;
    // Angle fields take unsigned text, because the sign comes from the south and west flags in
    // ComputePoint; the plane fields take signed text. An unknown field returns false without
    // touching PointValid.
    switch (field) {
        case kLatitudeDegreesField:
        case kLongitudeDegreesField: {
            common::TDegMinSec& angle = field == kLatitudeDegreesField ? p.PointB : p.PointL;
            // In decimal format the degrees field holds the whole angle in Value; in DMS format it
            // holds the integer Deg.
            if (decimal) {
                const double value = common::ParseUnsignedReal(text, ok);
                if (ok) angle.Value = value;
            } else {
                const std::int32_t value = common::ParseUnsignedInt(text, ok);
                if (ok) angle.Deg = value;
            }
            break;
        }
        case kLatitudeMinutesField:
        case kLongitudeMinutesField: {
            common::TDegMinSec& angle = field == kLatitudeMinutesField ? p.PointB : p.PointL;
            // In decimal format nothing is parsed: ok stays true and Min becomes 0, as Sec does
            // below.
            const std::int32_t value = decimal ? 0 : common::ParseUnsignedInt(text, ok);
            if (ok) angle.Min = value;
            break;
        }
        case kLatitudeSecondsField:
        case kLongitudeSecondsField: {
            common::TDegMinSec& angle = field == kLatitudeSecondsField ? p.PointB : p.PointL;
            const double value = decimal ? 0.0 : common::ParseUnsignedReal(text, ok);
            if (ok) angle.Sec = value;
            break;
        }
        case kAbscissaField:
        case kOrdinateField: {
            const double value = common::ParseSignedReal(text, ok);
            if (ok) (field == kAbscissaField ? p.PlanePoint.x : p.PlanePoint.y) = value;
            break;
        }
        default:
            return false;
    }
    // A failed parse leaves the old value in place but marks the field invalid, so
    // PointInputsValid reports false.
    state.PointValid[field] = ok;
    return ok;
}

bool PointInputsValid(const GridwiseState& state) {
    return common::AllInputsValid(state.PointValid.items);
}

void ComposeDegrees(common::TDegMinSec& angle) {
    // Example: 55° 45' 30" gives 55 + 0.75 + 0.008333 = 55.758333.
    angle.Value = (angle.Min / 60.0 + angle.Deg) + angle.Sec / 3600.0;
}

std::string GeoRangeMessage(const common::TDegMinSec& pointB, const common::TDegMinSec& pointL) {
    // Written as "fails unless in range" so that a value that is not a number fails too.
    const PointCheck checks[] = {
        {!(pointB.Value <= 90.0), "Значение широты должно быть от 0 до 90  "},
        {!(pointL.Value <= 180.0), "Значение долготы должно быть от 0 до 180  "},
        {!(pointB.Deg <= 90.0), "Значение градусов по широте должно быть от 0 до 90  "},
        {!(pointL.Deg <= 180.0), "Значение градусов по долготе должно быть от 0 до 180  "},
        {!(pointB.Min <= 59.0), "Значение минут по широте должно быть от 0 до 59  "},
        {!(pointL.Min <= 59.0), "Значение минут по долготе должно быть от 0 до 59  "},
        {!(pointB.Sec < 60.0), "Значение секунд по широте должно быть менее 60  "},
        {!(pointL.Sec < 60.0), "Значение секунд по долготе должно быть менее 60  "},
    };
    return FirstFailure(checks);
}

std::string CheckGeoInput(common::TDegMinSec& pointB, common::TDegMinSec& pointL,
                          AngleFormat format) {
    // In decimal format Value came straight from the degrees field, so it is not recomposed.
    if (format == AngleFormat::DegMinSec) {
        ComposeDegrees(pointB);
        ComposeDegrees(pointL);
    }
    return GeoRangeMessage(pointB, pointL);
}

std::string CheckPlaneInput(const PlaneCoords& point, const TWorkStructure& work) {
    const double y = point.y;
    // The ordinate's distance from the false easting, checked below when no zone number is
    // written.
    const double yOffset = y - work.FalseEasting;
    const PointCheck checks[] = {
        {!(std::fabs(point.x) <= 11000000.0), "Значение абсциссы не должно превышать 11000 км  "},
        {!work.UserMeridian && work.AddZoneNumber && !(y >= 1000000.0 && y < 61000000.0),
         "Значение ординаты должно быть в пределах 1000 - 61000 км  "},
        // Without the zone number the ordinate must lie within one zone of the false easting:
        // the projection would otherwise take its millions for a zone and drop them.
        {!work.AddZoneNumber && !(yOffset > -kOrdinateLimit && yOffset < kOrdinateLimit),
         "Разность ординаты и False Easting должна быть менее 500 км  "},
    };
    return FirstFailure(checks);
}

GeoCoords SignedPoint(double latitude, double longitude, bool south, bool west) {
    // Input angles are unsigned; the hemisphere flags negate them.
    return {south ? -latitude : latitude, west ? -longitude : longitude};
}

PointResult ComputeToPlane(const GridwiseState& state, const GeoCoords& calcPoint) {
    const TEllConst ell = DeriveEllipsoid(state.Work.Ell);
    PointResult result;
    result.CalcPoint = calcPoint;
    AuxValues aux;
    // A user transverse Mercator takes precedence. Its point has no zone (0) and an absolute
    // longitude, so sheets are known.
    if (const std::optional<common::TransverseMercator> tm = UserTransverseMercator(state)) {
        result.ok = ProjectTm(calcPoint, ell, *tm, state.Algorithm == kKrugerSeries,
                              result.PlanePoint, &aux)
                        .empty();
        return CompleteResult(ell, aux, 0, true, result);
    }
    const ProjectionSettings settings = SettingsFromWork(state.Work, state.Algorithm);
    result.PlanePoint = GeoToPlane(calcPoint, ell, settings, result.ok, &aux);
    // The zone comes from the longitude under these settings; sheets are named only when the work
    // writes a zone number.
    return CompleteResult(ell, aux, ZoneForLongitude(calcPoint.L, settings).zone,
                          state.Work.AddZoneNumber, result);
}

PointResult ComputeToGeo(const GridwiseState& state, const PlaneCoords& planePoint) {
    const TEllConst ell = DeriveEllipsoid(state.Work.Ell);
    PointResult result;
    result.PlanePoint = planePoint;
    AuxValues aux;
    if (const std::optional<common::TransverseMercator> tm = UserTransverseMercator(state)) {
        result.ok = UnprojectTm(planePoint, ell, *tm, state.Algorithm == kKrugerSeries,
                                result.CalcPoint, &aux)
                        .empty();
        return CompleteResult(ell, aux, 0, true, result);
    }
    const ProjectionSettings settings = SettingsFromWork(state.Work, state.Algorithm);
    result.CalcPoint = PlaneToGeo(planePoint, ell, settings, result.ok, &aux);
    // Inverse direction: the zone is the one ZoneForOrdinate reads from the ordinate.
    return CompleteResult(ell, aux, ZoneForOrdinate(planePoint.y, settings.utm).written,
                          state.Work.AddZoneNumber, result);
}

std::string ComputePoint(GridwiseState& state, AngleFormat format, bool south, bool west,
                         PointResult& result) {
    PointScreenValues& p = state.Point;
    if (state.DirectionToPlane) {
        // CheckGeoInput also composes Value from the DMS parts in p, so it must run before
        // SignedPoint reads Value.
        std::string message = CheckGeoInput(p.PointB, p.PointL, format);
        if (!message.empty()) return message;
        p.CalcPoint = SignedPoint(p.PointB.Value, p.PointL.Value, south, west);
        result = ComputeToPlane(state, p.CalcPoint);
        // The plane point is stored even when result.ok is false.
        p.PlanePoint = result.PlanePoint;
    } else {
        std::string message = CheckPlaneInput(p.PlanePoint, state.Work);
        if (!message.empty()) return message;
        result = ComputeToGeo(state, p.PlanePoint);
        p.CalcPoint = result.CalcPoint;
        // The DMS fields are refreshed only on success, so a failed inverse leaves the user's
        // angles on screen.
        if (result.ok) {
            p.PointB = SplitAngle(result.CalcPoint.B);
            p.PointL = SplitAngle(result.CalcPoint.L);
            p.ResultShown = true;
        }
    }
    // Auxiliary values are copied whether or not the projection succeeded.
    p.ConvergenceDms.Value = result.Convergence;
    p.LengthScale = result.LengthScale;
    p.Dsh1000 = result.Dsh1000;
    p.AreaDistortion = result.AreaDistortion;
    // An input check message stops early; after that the string is empty, and a failed projection
    // shows only in result.ok.
    return {};
}

std::string PlaneCoordinateText(double value, char separator) {
    // 4 decimals keep plane coordinates to 0.1 mm.
    return common::RoundedText(value, 4, separator);
}

std::string ScaleText(double scale, char separator) {
    return common::RoundedText(scale, 6, separator);
}

std::string ConvergenceText(double degrees, char separator) {
    const common::TDegMinSec angle = SplitAngle(degrees);
    // The sign is written from Value, so it shows even when Deg is 0.
    return std::string(angle.Value < 0.0 ? "-" : "+") + WholeNumberText(angle.Deg) + "° " +
           TwoDigitWholeNumberText(angle.Min) + "' " +
           common::SecondsText(angle.Sec, 2, separator) + "\"";
}

std::string DshText(double dsh1000, char separator) {
    return common::RoundedText(dsh1000, 2, separator) + " мм/км2";
}

std::string AreaDistortionText(double distortion, char separator) {
    return common::RoundedText(distortion, 6, separator) + " ‰";
}

PointTexts FormatPointResult(const PointResult& result, bool directionToPlane, char separator) {
    PointTexts texts;
    // Everything starts as kNoValue. x and y are set only for the forward direction, and on
    // failure they show kCalculationError while the rest stays kNoValue.
    texts.sheets.fill(std::string(kNoValue));
    texts.scale = texts.convergence = texts.dsh = texts.areaDistortion = std::string(kNoValue);
    if (directionToPlane) {
        texts.x = result.ok ? PlaneCoordinateText(result.PlanePoint.x, separator)
                            : std::string(kCalculationError);
        texts.y = result.ok ? PlaneCoordinateText(result.PlanePoint.y, separator)
                            : std::string(kCalculationError);
    }
    if (!result.ok) return texts;
    if (result.sheetsKnown) {
        texts.sheets = {result.sheets.Sheet1M, result.sheets.Sheet500k, result.sheets.Sheet200k,
                        result.sheets.Sheet10k};
    } else if (!directionToPlane) {
        texts.sheets[0] = std::string(kZoneUnknown);
    }
    texts.scale = ScaleText(result.LengthScale, separator);
    texts.convergence = ConvergenceText(result.Convergence, separator);
    texts.dsh = DshText(result.Dsh1000, separator);
    texts.areaDistortion = AreaDistortionText(result.AreaDistortion, separator);
    return texts;
}

DmsTexts DmsAngleTexts(const common::TDegMinSec& angle, char separator) {
    // Minutes are padded to two digits and seconds carry 6 decimals.
    return {WholeNumberText(angle.Deg), TwoDigitWholeNumberText(angle.Min),
            common::SecondsText(angle.Sec, 6, separator)};
}

std::string DecimalAngleText(double value, char separator) {
    // The sign is dropped, matching the unsigned input fields.
    return common::RoundedText(std::fabs(value), 10, separator);
}

}  // namespace gridwise
