#pragma once
// UTM as receivers and other tools write it: the zone of a point with the exceptions off Norway
// (32V widened to 3°..12° E) and on Svalbard (31X, 33X, 35X, 37X), and the false northing of
// 10 000 000 m in the southern hemisphere. The transform command's UTM form uses them; the
// Gridwise screens keep their own rule (false northing 0, plain six-degree zones).

#include <string>

#include "common/converter.hpp"
#include "gridwise/files/converters.hpp"
#include "gridwise/state.hpp"

namespace transform {

// The UTM zone 1..60 of a point, |B| <= 90, |L| <= 180, with the Norway and Svalbard exceptions.
int UtmZone(double latitude, double longitude);

// False northing of the southern hemisphere.
inline constexpr double kUtmSouthFalseNorthing = 10000000.0;

// B,L => x,y in UTM on `work`'s ellipsoid and series: in `zone` (1..60) without the zone number in
// the ordinate, or with zone 0 in each point's own zone (UtmZone) with its number in the millions
// of y. `south`: the southern hemisphere's false northing, and only southern points (B <= 0);
// otherwise only northern ones (B >= 0): a point of the other hemisphere is a bad line, since
// its northing would be read back on the wrong side of the equator.
common::LineFunction UtmToPlaneLines(const gridwise::TWorkStructure& work, int algorithm,
                                     gridwise::PrecisionOptions decimals, int zone, bool south);

}  // namespace transform
