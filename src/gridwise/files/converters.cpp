// The line functions of Gridwise's batch converters and the converters built on them.

#include "gridwise/files/converters.hpp"

#include <cmath>

#include "common/cp1251.hpp"
#include "common/line_reasons.hpp"
#include "common/mpdata.hpp"
#include "common/nomenclature.hpp"
#include "common/point_line.hpp"
#include "common/text.hpp"
#include "gridwise/geodesy/fast_series.hpp"
#include "gridwise/geodesy/projection.hpp"
#include "gridwise/geodesy/tm_projection.hpp"

namespace gridwise {
namespace {

// Comparisons are written so that NaN fails them.
bool GeoInRange(double B, double L) {
    // Inclusive bounds: B in -90..90 and L in -180..180.
    return std::fabs(B) <= 90.0 && std::fabs(L) <= 180.0;
}
bool NorthingInRange(double x) {
    // Accepts northings from -kMaxNorthing to kMaxNorthing inclusive, on either side of the
    // equator.
    return std::fabs(x) <= kMaxNorthing;
}
bool OrdinateHasZonePrefix(double y) {
    // True when y / kZoneWeight lies in [1, 61), that is, when the ordinate starts with a zone
    // number from 1 to 60.
    return y >= kZoneWeight && y < 61.0 * kZoneWeight;
}
bool OrdinateNearFalseEasting(double y, double falseEasting) {
    // The offset from the false easting must lie in the half-open range [-kOrdinateLimit,
    // kOrdinateLimit).
    const double offset = y - falseEasting;
    return offset >= -kOrdinateLimit && offset < kOrdinateLimit;
}

// Reasons of bad lines (line_reasons.hpp); each returns false so that a line function can end
// with it.
constexpr std::string_view kOutsideProjection =
    "точка вне области проекции (дальше 500 км от осевого меридиана зоны или за 11000 км)";

// When `plane` is set the reason names the northing and easting, otherwise the latitude and
// longitude.
bool ReadFailure(std::string_view line, bool plane, std::string& out) {
    common::AppendPointLineReason(line, plane ? common::kNorthingName : common::kLatitudeName,
                                  plane ? common::kEastingName : common::kLongitudeName, out);
    return false;
}

bool GeoRangeFailure(double B, double L, std::string& out) {
    out += common::GeoRangeReason(B, L);
    return false;
}

bool NorthingFailure(double x, std::string& out) {
    common::AppendRangeReason(out, common::kNorthingName, x, "-11000000..11000000");
    return false;
}

bool ProjectionFailure(std::string& out) {
    out += kOutsideProjection;
    return false;
}

bool TmFailure(std::string_view reason, std::string& out) {
    out += reason;
    return false;
}

// Name, the two output values, the height and the tail of a point-list line.
void AppendPointLine(std::string& out, const common::PointLine& point, double first, double second,
                     std::uint8_t coordinateDecimals, double height, std::uint8_t heightDecimals) {
    out.append(point.Name);
    out.push_back(',');
    common::AppendFileNumber(out, first, coordinateDecimals);
    out.push_back(',');
    common::AppendFileNumber(out, second, coordinateDecimals);
    out.push_back(',');
    common::AppendFileNumber(out, height, heightDecimals);
    out.append(point.Tail);
}

// x, y -> B, L of a point-list line, after the checks of the plane input. `standardGridPrefix`
// tells whether the ordinate must carry a zone prefix 1..60.
bool PlaneInputToGeo(const common::PointLine& point, const TEllConst& ell,
                     const ProjectionSettings& settings, bool standardGridPrefix, GeoCoords& geo,
                     int writtenDecimals, std::string& out) {
    // The northing is checked first, then the ordinate: with a zone prefix when standardGridPrefix
    // is set, otherwise near the false easting.
    if (!NorthingInRange(point.First)) return NorthingFailure(point.First, out);
    if (standardGridPrefix && !OrdinateHasZonePrefix(point.Second)) {
        common::AppendRangeReason(out, "y с номером зоны", point.Second, "1000000..61000000");
        return false;
    }
    if (!standardGridPrefix && !OrdinateNearFalseEasting(point.Second, settings.falseEasting)) {
        common::AppendRangeReason(out, "y без номера зоны", point.Second,
                                  common::RangeText(settings.falseEasting - kOrdinateLimit,
                                                    settings.falseEasting + kOrdinateLimit));
        return false;
    }
    bool ok = true;
    // The decimals the result will be written with are passed to the conversion.
    geo =
        FastPlaneToGeo(PlaneCoords{point.First, point.Second}, ell, settings, ok, writtenDecimals);
    // Returns true on success; otherwise it appends the projection reason and returns false.
    return ok || ProjectionFailure(out);
}

// The two plane systems of the survey converters, both Gauss-Krueger.
ProjectionSettings Sk42Settings(const TCHSK& sk42System, int algorithm) {
    ProjectionSettings settings;
    settings.addZoneNumber = true;
    settings.kruger = algorithm == kKrugerSeries;
    settings.falseNorthing = sk42System.FalseNorthing;
    settings.falseEasting = sk42System.FalseEasting;
    return settings;
}

// The SK-63 side takes its zone, central meridian, false origin and zone-number setting from the
// working settings.
ProjectionSettings Sk63Settings(const TWorkStructure& work, int algorithm) {
    ProjectionSettings settings;
    settings.addZoneNumber = work.AddZoneNumber;
    settings.kruger = algorithm == kKrugerSeries;
    settings.userMeridian = true;
    settings.sk63Zone = work.Sk63Zone;
    settings.centralMeridian = work.CentralMeridian;
    settings.falseNorthing = work.FalseNorthing;
    settings.falseEasting = work.FalseEasting;
    return settings;
}

// One point from the source plane system through B, L into the target plane system, then the
// output line with the changed height.
bool ReprojectSurveyPoint(const common::PointLine& point, double sourceOrdinate,
                          const TEllConst& ell, const ProjectionSettings& from,
                          const ProjectionSettings& to, const SurveyOptions& options,
                          std::string& out) {
    bool ok = true;
    // No decimals argument is passed because the latitude and longitude are not written.
    const GeoCoords geo = FastPlaneToGeo(PlaneCoords{point.First, sourceOrdinate}, ell, from, ok);
    if (!ok) return ProjectionFailure(out);
    // The plane coordinates are only written; the latitude and longitude feed them and so keep
    // the plain doubles.
    const PlaneCoords plane = FastGeoToPlane(geo, ell, to, ok, options.Decimals.PlaneDecimals);
    if (!ok) return ProjectionFailure(out);
    // Only the height changes, by HeightChange; the name and tail are copied unchanged.
    AppendPointLine(out, point, plane.x, plane.y, options.Decimals.PlaneDecimals,
                    point.Height + options.HeightChange, options.Decimals.HeightDecimals);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Format 1

common::LineFunction PointListLines(const TWorkStructure& work, const TEllConst& ell,
                                    bool directionToPlane, int algorithm,
                                    PrecisionOptions decimals) {
    // The settings are computed once and captured by value, so the returned function does not
    // depend on `work` after this call.
    const ProjectionSettings settings = SettingsFromWork(work, algorithm);
    // The zone prefix is required only when the zone number is added and the meridian is not the
    // user's own.
    const bool standardGridPrefix = work.AddZoneNumber && !work.UserMeridian;
    return [=](std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        // The reason names the input pair, which is the plane pair when converting to geographic.
        if (!ok) return ReadFailure(line, !directionToPlane, out);
        if (directionToPlane) {
            if (!GeoInRange(point.First, point.Second))
                return GeoRangeFailure(point.First, point.Second, out);
            const PlaneCoords plane = FastGeoToPlane(GeoCoords{point.First, point.Second}, ell,
                                                     settings, ok, decimals.PlaneDecimals);
            if (!ok) return ProjectionFailure(out);
            AppendPointLine(out, point, plane.x, plane.y, decimals.PlaneDecimals, point.Height,
                            decimals.HeightDecimals);
            return true;
        }
        GeoCoords geo;
        if (!PlaneInputToGeo(point, ell, settings, standardGridPrefix, geo, decimals.AngleDecimals,
                             out))
            return false;
        AppendPointLine(out, point, geo.B, geo.L, decimals.AngleDecimals, point.Height,
                        decimals.HeightDecimals);
        return true;
    };
}

common::LineFunction TransverseMercatorLines(const common::TransverseMercator& tm,
                                             const TEllConst& ell, bool directionToPlane,
                                             int algorithm, PrecisionOptions decimals) {
    // ProjectTm and UnprojectTm return an empty reason on success; their reason text is passed on
    // unchanged.
    const bool kruger = algorithm == kKrugerSeries;
    return [=](std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        if (!ok) return ReadFailure(line, !directionToPlane, out);
        // Only geographic input is range-checked here; the plane input is left to UnprojectTm.
        if (directionToPlane && !GeoInRange(point.First, point.Second))
            return GeoRangeFailure(point.First, point.Second, out);
        PlaneCoords plane;
        GeoCoords geo;
        const std::string_view reason =
            directionToPlane
                ? ProjectTm(GeoCoords{point.First, point.Second}, ell, tm, kruger, plane)
                : UnprojectTm(PlaneCoords{point.First, point.Second}, ell, tm, kruger, geo);
        if (!reason.empty()) return TmFailure(reason, out);
        if (directionToPlane)
            AppendPointLine(out, point, plane.x, plane.y, decimals.PlaneDecimals, point.Height,
                            decimals.HeightDecimals);
        else
            AppendPointLine(out, point, geo.B, geo.L, decimals.AngleDecimals, point.Height,
                            decimals.HeightDecimals);
        return true;
    };
}

std::string TmLabel(const common::TransverseMercator& tm) {
    return "L0 " + common::ShortNumber(tm.CentralMeridian) + "°, B0 " +
           common::ShortNumber(tm.LatitudeOfOrigin) + "°, k " + common::ShortNumber(tm.Scale) +
           ", x0 " + common::ShortNumber(tm.FalseNorthing) + ", y0 " +
           common::ShortNumber(tm.FalseEasting);
}

// ---------------------------------------------------------------------------------------------
// Format 2

common::LineFunction NomenclatureListLines(const TWorkStructure& work, const TEllConst& ell,
                                           bool directionToPlane, int algorithm, int listScale,
                                           common::TextEncoding encoding,
                                           std::optional<common::TransverseMercator> tm) {
    // The returned function keeps its own mutable copy of `encoding` and of the first-line flag. A
    // byte order mark on the first line switches every later sheet name to UTF-8.
    const ProjectionSettings settings = SettingsFromWork(work, algorithm);
    const bool standardGridPrefix = work.AddZoneNumber;
    return [=, firstLine = true](std::string_view line, std::string& out) mutable {
        if (firstLine && line.starts_with(common::kByteOrderMark))
            encoding = common::TextEncoding::Utf8;
        firstLine = false;
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        if (!ok) return ReadFailure(line, !directionToPlane, out);
        GeoCoords geo{point.First, point.Second};
        if (directionToPlane) {
            if (!GeoInRange(geo.B, geo.L)) return GeoRangeFailure(geo.B, geo.L, out);
            // The sheet edges decide on the plain doubles.
        } else if (tm) {
            if (const std::string_view reason = UnprojectTm(PlaneCoords{point.First, point.Second},
                                                            ell, *tm, settings.kruger, geo);
                !reason.empty())
                return TmFailure(reason, out);
        } else if (!PlaneInputToGeo(point, ell, settings, standardGridPrefix, geo, kDoublesKept,
                                    out)) {
            return false;
        }
        std::string sheet;
        // The sheet is named at listScale from B, L; the output line holds only the name and the
        // encoded sheet, dropping the height and tail.
        common::SheetNameAtScale(geo.B, geo.L, listScale, sheet);
        out.append(point.Name);
        out.push_back(',');
        out.append(common::EncodeText(sheet, encoding));
        return true;
    };
}

// ---------------------------------------------------------------------------------------------
// Formats 3 and 4

common::LineFunction Sk42ToSk63Lines(const TWorkStructure& work, const TCHSK& sk42System,
                                     const TEllConst& ell, int algorithm,
                                     const SurveyOptions& options) {
    const ProjectionSettings from = Sk42Settings(sk42System, algorithm);
    const ProjectionSettings to = Sk63Settings(work, algorithm);
    return [=](std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        // The input of this converter is always plane, so the reason names the northing and
        // easting.
        if (!ok) return ReadFailure(line, true, out);
        if (!NorthingInRange(point.First)) return NorthingFailure(point.First, out);
        double ordinate = point.Second;
        if (options.ZoneInOrdinate) {
            if (!OrdinateHasZonePrefix(ordinate)) {
                common::AppendRangeReason(out, "y с номером зоны", ordinate, "1000000..61000000");
                return false;
            }
        } else {
            // Without a zone prefix, y must lie in [0, kZoneWeight); Sk42Zone * kZoneWeight is
            // then added so that the source settings, which expect the zone number, can read it.
            if (!(ordinate >= 0.0 && ordinate < kZoneWeight)) {
                common::AppendRangeReason(out, "y без номера зоны", ordinate, "0..1000000");
                return false;
            }
            ordinate += options.Sk42Zone * kZoneWeight;
        }
        return ReprojectSurveyPoint(point, ordinate, ell, from, to, options, out);
    };
}

common::LineFunction Sk63ToSk42Lines(const TWorkStructure& work, const TCHSK& sk42System,
                                     const TEllConst& ell, int algorithm,
                                     const SurveyOptions& options) {
    ProjectionSettings from = Sk63Settings(work, algorithm);
    // Whatever work.AddZoneNumber says, the source ordinate is read with its zone number included.
    from.addZoneNumber = true;
    const ProjectionSettings to = Sk42Settings(sk42System, algorithm);
    return [=](std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        if (!ok) return ReadFailure(line, true, out);
        if (!NorthingInRange(point.First)) return NorthingFailure(point.First, out);
        // For y = 7 * kZoneWeight + r, zone is 7 and r is checked against FalseEasting ±
        // kOrdinateLimit; y must stay below 21 * kZoneWeight, so the zone is at most 20.
        const double zone = std::trunc(point.Second / kZoneWeight);
        if (!(point.Second < 21.0 * kZoneWeight) ||
            !OrdinateNearFalseEasting(point.Second - zone * kZoneWeight, work.FalseEasting)) {
            common::AppendRangeReason(out, "y", point.Second, "зоны СК63 1..20");
            return false;
        }
        return ReprojectSurveyPoint(point, point.Second, ell, from, to, options, out);
    };
}

// ---------------------------------------------------------------------------------------------
// Format 5

namespace {

// The value of pi the map shift is defined with.
constexpr long double kShiftPi = 3.141592653589793L;

// Moves one point ShiftNorth metres along its meridian and ShiftEast metres along its parallel.
bool ShiftPoint(double& latitude, double& longitude, double shiftNorth, double shiftEast,
                const TEllConst& ell) {
    // A point out of range is rejected before any shift, and the line function reports the
    // failure.
    if (!GeoInRange(latitude, longitude)) return false;
    long double L = longitude;
    // Longitude is moved into 0..360 so that a shift across 180° stays continuous; for example
    // -179.9 becomes 180.1, and results above 180 are wrapped back below.
    if (L < 0.0L) L += 360.0L;
    const long double B = static_cast<long double>(latitude) * kShiftPi / 180.0L;
    const long double Lr = L * kShiftPi / 180.0L;
    const long double sinB = std::sin(B);
    // The radius of the parallel at B: a·cosB / sqrt(1 − e²·sin²B).
    const long double r =
        static_cast<long double>(ell.A) * std::cos(B) / std::sqrt(1.0L - ell.E2 * sinB * sinB);
    // The east shift is added as arc length on the parallel, r·Lr + shiftEast, then divided by r
    // and converted back to degrees.
    long double shiftedL = (r * Lr + shiftEast) * 180.0L / (kShiftPi * r);
    if (shiftedL > 180.0L) shiftedL -= 360.0L;
    // The north shift is added to the meridian arc from the equator, and the footpoint latitude of
    // the new arc becomes the shifted latitude.
    const long double shiftedB =
        FastFootpointLatitude(ell, MeridianArcExtended(ell, B) + shiftNorth) * 180.0L / kShiftPi;
    // Written so that NaN (a pole shifted east) fails as well.
    if (!(std::fabs(shiftedB) <= 90.0L && std::fabs(shiftedL) <= 180.0L)) return false;
    latitude = static_cast<double>(shiftedB);
    longitude = static_cast<double>(shiftedL);
    return true;
}

}  // namespace

// ConvertMapLine applies the shift to the line's coordinates; a false return from ShiftPoint means
// the point could not be shifted.
common::LineFunction MapShiftLines(double shiftNorth, double shiftEast, const TEllConst& ell) {
    const common::PointTransform shift = [=](double& latitude, double& longitude) {
        return ShiftPoint(latitude, longitude, shiftNorth, shiftEast, ell);
    };
    return [shift](std::string_view line, std::string& out) {
        return common::ConvertMapLine(line, out, shift);
    };
}

}  // namespace gridwise
