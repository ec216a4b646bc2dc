#pragma once
// The "tm" form of a system: any transverse Mercator on the system's ellipsoid and datum,
//   tm lon0=35:29 lat0=0 k=1 x0=-5712900.566 y0=1250000
// parameters apart by blanks or commas, in any order: lon0 the central meridian (D:M:S to any
// fraction of a second, D:M or decimal degrees, a trailing E or W; required), lat0 the latitude of
// origin (0), k the scale on the central meridian (1), x0 the false northing (0, may be
// negative), y0 the false easting (0), as the programs name x and y.

#include <optional>
#include <string>
#include <string_view>

#include "common/map_projection.hpp"

namespace transform {

// The parameters after "tm"; empty with `problem` set when they are not such a list.
std::optional<common::TransverseMercator> ParseTmParameters(std::string_view text,
                                                            std::string& problem);

}  // namespace transform
