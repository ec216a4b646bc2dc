#pragma once
// Common points of a fit: points known in two systems, read from one file of
// "name,B1,L1,H1,B2,L2,H2" lines (x, y in place of B, L for plane systems) or from two point
// lists paired by name. Both read their lines with the point-list reader; blank lines and lines
// beginning with "#" are skipped. Points are held in memory (a fit needs all of them), up to
// kMaxCommonPoints.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_access.hpp"

namespace common {

inline constexpr std::size_t kMaxCommonPoints = 100000;

// One point in both systems: the first three numbers of each side as the point list has them.
struct CommonPoint {
    std::string Name;
    double First1 = 0.0, Second1 = 0.0, Height1 = 0.0;
    double First2 = 0.0, Second2 = 0.0, Height2 = 0.0;
};

struct CommonPointsRead {
    std::vector<CommonPoint> Points;  // in the order of the (first) file
    std::string Problem;              // why the points cannot be used; empty when they can
};

// The names of the two coordinate fields in messages ("широта", "долгота" or "x", "y").
struct CoordinateNames {
    std::string_view First;
    std::string_view Second;
};

// One file of common points. A line without its second point, a field that does not parse or a
// name given twice is a problem.
CommonPointsRead ReadCommonPoints(const std::filesystem::path& path, CoordinateNames names,
                                  const FileAccess& files = RealFiles());

// Two point lists, the source system's and the target system's, paired by name: every name must
// be in both lists once.
CommonPointsRead PairPointLists(const std::filesystem::path& source,
                                const std::filesystem::path& target, CoordinateNames names,
                                const FileAccess& files = RealFiles());

// The names of `points` that are not among `names`, or empty; for excluding points by name.
std::vector<std::string> UnknownNames(const std::vector<CommonPoint>& points,
                                      const std::vector<std::string>& names);

}  // namespace common
