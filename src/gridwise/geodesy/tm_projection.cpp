#include "gridwise/geodesy/tm_projection.hpp"

#include <cmath>

#include "gridwise/geodesy/projection.hpp"

namespace gridwise {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// The settings of the bare series about a user meridian: no false origin, no zone number.
ProjectionSettings BareSettings(double centralMeridian, bool kruger) {
    ProjectionSettings settings;
    settings.addZoneNumber = false;
    settings.kruger = kruger;
    settings.utm = false;
    settings.userMeridian = true;
    settings.centralMeridian = centralMeridian;
    settings.falseEasting = 0.0;
    settings.falseNorthing = 0.0;
    return settings;
}

// The meridian arc to the latitude of origin, scaled: what the northing loses at the origin.
long double OriginArc(const TEllConst& ell, const common::TransverseMercator& tm) {
    if (tm.LatitudeOfOrigin == 0.0) return 0.0L;
    return tm.Scale * MeridianArcExtended(ell, tm.LatitudeOfOrigin * kPi / 180.0L);
}

}  // namespace

std::string_view ProjectTm(const GeoCoords& point, const TEllConst& ell,
                           const common::TransverseMercator& tm, bool kruger, PlaneCoords& plane,
                           AuxValues* aux) {
    // The series takes a negative longitude and meridian 360° on: L - meridian is made the short
    // way round by moving one of them by a full turn.
    const double longitude = point.L < 0 ? point.L + 360.0 : point.L;
    double meridian = tm.CentralMeridian < 0 ? tm.CentralMeridian + 360.0 : tm.CentralMeridian;
    GeoCoords at{point.B, point.L};
    if (longitude - meridian > 180.0) meridian += 360.0;
    if (longitude - meridian < -180.0) at.L = longitude + 360.0;
    bool ok = true;
    const PlaneCoords bare = GeoToPlane(at, ell, BareSettings(meridian, kruger), ok, aux);
    if (aux) aux->scale *= tm.Scale;
    if (!ok) return std::fabs(bare.y) >= kOrdinateLimit ? kTmTooFar : kTmOutOfRange;
    plane.x = static_cast<double>(tm.Scale * static_cast<long double>(bare.x) - OriginArc(ell, tm) +
                                  tm.FalseNorthing);
    plane.y = static_cast<double>(tm.Scale * static_cast<long double>(bare.y) + tm.FalseEasting);
    if (!std::isfinite(plane.x) || !std::isfinite(plane.y)) return kTmOutOfRange;
    return {};
}

std::string_view UnprojectTm(const PlaneCoords& plane, const TEllConst& ell,
                             const common::TransverseMercator& tm, bool kruger, GeoCoords& point,
                             AuxValues* aux) {
    if (!(tm.Scale > 0.0)) return kTmOutOfRange;
    const long double x =
        (static_cast<long double>(plane.x) - tm.FalseNorthing + OriginArc(ell, tm)) / tm.Scale;
    const long double y = (static_cast<long double>(plane.y) - tm.FalseEasting) / tm.Scale;
    if (!(y >= -kOrdinateLimit && y < kOrdinateLimit)) return kTmTooFar;
    if (!(std::fabs(x) <= kMaxNorthing)) return kTmOutOfRange;
    // A meridian in [0, 360) keeps the result within (-180, 180] after the series' own wrap.
    double meridian = std::fmod(tm.CentralMeridian, 360.0);
    if (meridian < 0) meridian += 360.0;
    bool ok = true;
    point = PlaneToGeo({static_cast<double>(x), static_cast<double>(y)}, ell,
                       BareSettings(meridian, kruger), ok, aux);
    if (!ok) return kTmOutOfRange;
    if (aux) aux->scale *= tm.Scale;
    return {};
}

}  // namespace gridwise
