#pragma once
// GPS files beside point lists: GPX read into a point list of any system, and a point list of any
// system written as GPX waypoints, KML placemarks or a GeoJSON FeatureCollection, which are in
// WGS84 longitude and latitude by their definition. The conversion itself is the point-list
// chain; these files only carry the points in and out.

#include "common/converter.hpp"

namespace transform {

// Every point of a GPX file (waypoints, route points, track points of every segment) as the list
// line "name,B,L,H[,time]" in WGS84, through `lines`, into the target with the extension ".txt".
// A point without a name gets one from its place: "wpt3" (the third waypoint), "rte1-3" (the third
// point of the first route), "trk1-2-15" (the 15th point of the second segment of the first
// track). Commas in names become ";" and line breaks blanks, as a list line needs; elevations are
// the heights (0 where a point has none). Invalid XML, a file that is not GPX, or a point without
// coordinates refuses the file with the line and the reason.
common::ConvertResult ConvertGpxToList(const common::ConvertJob& job,
                                       const common::LineFunction& lines);

enum class PointMapFormat { Gpx, Kml, GeoJson };

// Every line of a point list through `lines` (into WGS84 B, L) written as one point of the
// format, with its name and height, into the target with the format's extension. Names are
// taken as UTF-8 where they are valid UTF-8, else as windows-1251, and escaped for the format.
common::ConvertResult ConvertListToPointMap(const common::ConvertJob& job,
                                            const common::LineFunction& lines,
                                            PointMapFormat format);

}  // namespace transform
