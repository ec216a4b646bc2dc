#pragma once
// A transverse Mercator as map headers and named systems define one: any central meridian,
// latitude of origin, scale and false origin (a zone number, where a layer carries one, stands in
// the millions of the false easting). A plain record, so that every reader and writer of a
// projected system shares it.

namespace common {

struct TransverseMercator {
    double CentralMeridian = 0.0;    // degrees, east positive
    double LatitudeOfOrigin = 0.0;   // degrees
    double Scale = 1.0;              // on the central meridian
    double FalseEasting = 500000.0;  // metres, added to y (the easting)
    double FalseNorthing = 0.0;      // metres, added to x (the northing)
};

}  // namespace common
