#pragma once
// The CoordSys clause of a MIF header read whole, for a converter that changes the projection:
// longitude and latitude ("Earth Projection 1, datum") or a transverse Mercator ("Earth
// Projection 8, datum, "m", lon0, lat0, k, false easting, false northing"), the datum as a
// MapInfo number or in the custom forms (999 with three shifts, 9999 with seven parameters and
// the prime meridian), and Bounds. Any other clause (another projection, other units, Affine,
// NonEarth) is not read, with the reason: its coordinates cannot be converted exactly.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/map_projection.hpp"

namespace datumer {

struct MifCoordSys {
    std::vector<double> Datum;  // the datum number and the custom form's parameters
    std::string DatumText;      // the datum as written, for messages
    std::optional<common::TransverseMercator> Projection;  // none: longitude, latitude
    bool Complete = false;  // every required part of the clause was read
};

// Reads the clause from its tokens after "CoordSys" (HeaderTokens' texts of all its lines).
// Returns the reason when the clause is not one that can be read; a clause cut short is no
// reason (Complete stays false).
std::string ReadMifCoordSys(std::span<const std::string> tokens, MifCoordSys& clause);

// "CoordSys Earth Projection 1, <datum> Bounds (...) (...)" or the Projection 8 form for a
// transverse Mercator, with Bounds that hold the whole system: the world for longitude and
// latitude; for a transverse Mercator a million metres either side of the false easting and the
// quarter meridian either side of the false northing.
std::string MifCoordSysText(std::string_view datumLabel,
                            const std::optional<common::TransverseMercator>& projection);

}  // namespace datumer
