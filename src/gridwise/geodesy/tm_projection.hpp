#pragma once
// Any transverse Mercator (common::TransverseMercator) through Gridwise's projection: the series
// of the chosen variant about the record's central meridian, scaled by its scale, its origin
// moved to the latitude of origin and the false origin added. Longitudes are taken the short way
// round the central meridian, so a zone on either side of the 180th or the 0th meridian works.

#include <string_view>

#include "common/map_projection.hpp"
#include "gridwise/geodesy/coordinates.hpp"
#include "gridwise/geodesy/ellipsoid.hpp"
#include "gridwise/geodesy/projection.hpp"

namespace gridwise {

// Why a point cannot be projected or unprojected; empty when it can.
inline constexpr std::string_view kTmTooFar = "точка дальше 500 км от осевого меридиана";
inline constexpr std::string_view kTmOutOfRange = "координаты вне области проекции";

// B, L -> x (northing), y (easting). Returns the reason when the point lies outside the
// projection's range (y more than 500 km from the meridian before the false easting, x beyond
// 11 000 km); the numbers are then not usable. `aux`, when given, receives the scale of lengths
// (the record's scale included) and the meridian convergence at the point.
std::string_view ProjectTm(const GeoCoords& point, const TEllConst& ell,
                           const common::TransverseMercator& tm, bool kruger, PlaneCoords& plane,
                           AuxValues* aux = nullptr);

// x (northing), y (easting) -> B, L in (-180, 180]. The same limits as ProjectTm.
std::string_view UnprojectTm(const PlaneCoords& plane, const TEllConst& ell,
                             const common::TransverseMercator& tm, bool kruger, GeoCoords& point,
                             AuxValues* aux = nullptr);

}  // namespace gridwise
