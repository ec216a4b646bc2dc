#pragma once
// Any transverse Mercator: a central meridian, a latitude of origin, a scale on the central
// meridian and a false origin, as regional systems (МСК) define them on their ellipsoid. The
// projection is Gridwise's own (either series) around the central meridian; the scale multiplies
// both coordinates and the northing counts from the meridian arc of the latitude of origin:
//   x = k (X(B, L) - M(B0)) + x0,   y = k Y(B, L) + y0.

#include "gridwise/geodesy/coordinates.hpp"
#include "gridwise/geodesy/ellipsoid.hpp"

namespace gridwise {

struct TransverseMercator {
    double CentralMeridian = 0.0;   // decimal degrees, east positive
    double LatitudeOfOrigin = 0.0;  // decimal degrees, north positive
    double Scale = 1.0;             // on the central meridian
    double FalseNorthing = 0.0;     // x0, metres, added to x (may be negative)
    double FalseEasting = 0.0;      // y0, metres, added to y
};

// B, L -> x, y; `kruger` chooses the 4-term series. Clears ok outside the projection's range
// (more than 500 km from the central meridian, or beyond 11 000 km from the equator).
PlaneCoords TmGeoToPlane(const TransverseMercator& tm, const TEllConst& ell, bool kruger,
                         const GeoCoords& point, bool& ok);

// x, y -> B, L. Clears ok for a point outside the same range.
GeoCoords TmPlaneToGeo(const TransverseMercator& tm, const TEllConst& ell, bool kruger,
                       const PlaneCoords& point, bool& ok);

}  // namespace gridwise
