// Transverse Mercator with a latitude of origin, a scale and a false origin.

#include "gridwise/geodesy/transverse_mercator.hpp"

#include <cmath>
#include <numbers>

#include "gridwise/geodesy/projection.hpp"

namespace gridwise {

namespace {

// The projection around the central meridian without false origin.
ProjectionSettings Around(const TransverseMercator& tm, bool kruger) {
    // The bare series about tm's meridian, with no zone number and no false origin; the scale and
    // the false origin are applied by the callers below.
    ProjectionSettings settings;
    settings.addZoneNumber = false;
    settings.kruger = kruger;
    settings.userMeridian = true;
    settings.centralMeridian = tm.CentralMeridian;
    settings.falseEasting = 0.0;
    settings.falseNorthing = 0.0;
    return settings;
}

// M(B0), the meridian arc at the latitude of origin, in the same units as the series' x.
long double ArcOfOrigin(const TransverseMercator& tm, const TEllConst& ell) {
    return MeridianArcExtended(ell, tm.LatitudeOfOrigin * std::numbers::pi_v<long double> / 180.0L);
}

}  // namespace

PlaneCoords TmGeoToPlane(const TransverseMercator& tm, const TEllConst& ell, bool kruger,
                         const GeoCoords& point, bool& ok) {
    const PlaneCoords around = GeoToPlane(point, ell, Around(tm, kruger), ok);
    const long double k = tm.Scale;
    // The arc is subtracted before scaling, as in x = k·(X − M(B0)) + x0.
    return {static_cast<double>(k * (around.x - ArcOfOrigin(tm, ell)) + tm.FalseNorthing),
            static_cast<double>(k * around.y + tm.FalseEasting)};
}

GeoCoords TmPlaneToGeo(const TransverseMercator& tm, const TEllConst& ell, bool kruger,
                       const PlaneCoords& point, bool& ok) {
    const long double k = tm.Scale;
    // Reverses the forward steps in the opposite order: remove the false origin, divide by the
    // scale, add the arc back.
    const PlaneCoords around{
        static_cast<double>((point.x - static_cast<long double>(tm.FalseNorthing)) / k +
                            ArcOfOrigin(tm, ell)),
        static_cast<double>((point.y - static_cast<long double>(tm.FalseEasting)) / k)};
    // Written as negated comparisons so that NaN coordinates fail too. Out-of-range points are
    // refused before the series sees them.
    if (!(std::fabs(around.x) <= kMaxNorthing) || !(around.y >= -kOrdinateLimit) ||
        !(around.y < kOrdinateLimit)) {
        ok = false;
        return {};
    }
    return PlaneToGeo(around, ell, Around(tm, kruger), ok);
}

}  // namespace gridwise
