/*
 * Finds the UTM zone of a point and builds a line function that turns B,L lines into UTM plane
 * coordinates, either in one forced zone or in each point's own zone. UtmToPlaneLines wraps one
 * shared UtmZoneLines, so every copy of the returned function uses the same zone cache. Each call
 * checks the line's range and hemisphere, then hands the line to the converter of its zone. That
 * converter is built on first use from a copy of the UTM-prepared work structure with the zone's
 * central meridian, and kept in an array indexed by zone number.
 */
#include "transform/utm_zones.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "common/point_line.hpp"
#include "gridwise/files/converters.hpp"
#include "gridwise/geodesy/ellipsoid.hpp"

namespace transform {

int UtmZone(double latitude, double longitude) {
    // Six-degree zones counted from 180° W: L = 37.6 gives floor(217.6 / 6) + 1 = 37, and L = 180
    // would give 61, which min clamps to 60; the max at the end only matters below -180.
    const int zone = std::min(60, static_cast<int>(std::floor((longitude + 180.0) / 6.0)) + 1);
    // Band V off Norway: every point from 3° to 12° E falls in zone 32, which takes in the western
    // part of zone 31.
    if (latitude >= 56.0 && latitude < 64.0 && longitude >= 3.0 && longitude < 12.0) return 32;
    // Band X on Svalbard, upper bound 84° inclusive: only the odd zones 31, 33, 35 and 37 are
    // used, split at 9°, 21° and 33° E.
    if (latitude >= 72.0 && latitude <= 84.0 && longitude >= 0.0 && longitude < 42.0) {
        if (longitude < 9.0) return 31;
        if (longitude < 21.0) return 33;
        if (longitude < 33.0) return 35;
        return 37;
    }
    return std::max(1, zone);
}

namespace {

constexpr std::string_view kSouthernPoint =
    "точка южнее экватора: для южного полушария вид utm:S или utm:ЗОНАS";
constexpr std::string_view kNorthernPoint =
    "точка севернее экватора: вид южного полушария (S) её не записывает";

// The line function of one zone, made when a point first falls into it.
class UtmZoneLines {
  public:
    UtmZoneLines(const gridwise::TWorkStructure& work, int algorithm,
                 gridwise::PrecisionOptions decimals, int zone, bool south)
        : work_(work),
          ell_(gridwise::DeriveEllipsoid(work.Ell)),
          algorithm_(algorithm),
          decimals_(decimals),
          zone_(zone),
          south_(south) {
        // Set once for all zones; the per-zone copies in Zone inherit these flags and the
        // hemisphere's false northing.
        work_.Utm = true;
        work_.UserMeridian = true;
        work_.ZoneShift = 0;
        work_.FalseNorthing = south ? kUtmSouthFalseNorthing : 0.0;
    }

    bool operator()(std::string_view line, std::string& out) {
        bool ok = true;
        const common::PointLine point = common::ReadPointLine(line, ok);
        // What cannot be placed is explained by the line function of any zone.
        const bool placed =
            ok && std::fabs(point.First) <= 90.0 && std::fabs(point.Second) <= 180.0;
        // Zone 0 would mean slot 0 with central meridian -183°, so a real zone, 31, is used when
        // no zone is forced.
        if (!placed) return Zone(zone_ != 0 ? zone_ : 31)(line, out);
        // B = 0 passes in both hemispheres; a point on the wrong side gets the message and the
        // line counts as bad.
        if (south_ ? point.First > 0.0 : point.First < 0.0) {
            out += south_ ? kNorthernPoint : kSouthernPoint;
            return false;
        }
        return Zone(zone_ != 0 ? zone_ : UtmZone(point.First, point.Second))(line, out);
    }

  private:
    const common::LineFunction& Zone(int zone) {
        // Slots 1..60 are used, slot 0 never, hence 61 entries.
        common::LineFunction& lines = zones_[static_cast<std::size_t>(zone)];
        if (!lines) {
            gridwise::TWorkStructure work = work_;
            // Zone 31 gives 6 * 31 - 183 = 3°, zone 1 gives -177°.
            work.CentralMeridian = 6.0 * zone - 183.0;
            // Forced zone: no number in y; own zone: its number in the millions of y.
            work.AddZoneNumber = zone_ == 0;
            work.Sk63Zone = zone_ == 0 ? zone : 0;
            lines = gridwise::PointListLines(work, ell_, true, algorithm_, decimals_);
        }
        return lines;
    }

    gridwise::TWorkStructure work_;
    gridwise::TEllConst ell_;
    int algorithm_;
    gridwise::PrecisionOptions decimals_;
    int zone_;
    bool south_;
    std::array<common::LineFunction, 61> zones_;
};

}  // namespace

common::LineFunction UtmToPlaneLines(const gridwise::TWorkStructure& work, int algorithm,
                                     gridwise::PrecisionOptions decimals, int zone, bool south) {
    auto lines = std::make_shared<UtmZoneLines>(work, algorithm, decimals, zone, south);
    // The shared pointer keeps the zone cache alive and common to every copy of the lambda.
    return [lines](std::string_view line, std::string& out) { return (*lines)(line, out); };
}

}  // namespace transform
