#pragma once
// GPX 1.0 and 1.1 read as GPS programs read it: waypoints, route points and the track points of
// every segment in the order of the file, each with its name, elevation and time. Elements are
// matched by their local names, so a prefixed GPX namespace reads as the plain one; extensions
// and elements of other vendors are passed over. The one file that knows the XML library.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace transform {

struct GpxPoint {
    std::string Name;      // as written (trimmed); empty when the point has none
    std::string Latitude;  // the attribute's text
    std::string Longitude;
    std::string Elevation;   // empty when the point has none
    std::string Time;        // empty when the point has none
    std::uint64_t Line = 0;  // of its element in the file, from 1
    // What the point is: "wpt", "rte<r>" or "trk<t>-<s>" with the point's number in it.
    std::string Kind;
    std::uint64_t Number = 0;
};

// Why a file is not read, and where.
struct GpxProblem {
    std::string Reason;  // empty when the file was read
    std::uint64_t Line = 0;
};

// Reads the whole document from `bytes` (UTF-8 or UTF-16 with or without a byte-order mark, or
// the encoding its declaration names as the library knows it).
GpxProblem ReadGpx(std::string_view bytes, std::vector<GpxPoint>& points);

}  // namespace transform
