#pragma once
// What the fits of both programs report about their points: each point's residual north, east
// and up (the fitted transformation of its source point minus its given target point, metres),
// the RMS, the worst point and the points beyond three times the RMS; and the spread of the
// points, from which a fit tells points in one place or on one line.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace common {

struct PointResidual {
    std::string Name;
    double North = 0.0, East = 0.0, Up = 0.0;  // metres; Up is 0 in a plane fit
    bool Used = true;                          // false: left out of the fit, residual still shown
    bool Beyond = false;                       // a coordinate's residual exceeds 3 RMS
};

struct ResidualSummary {
    // RMS of one coordinate's residual over the points used: sqrt(sum of squares / count of
    // coordinates). Comparing each coordinate with three of it lets a single bad point among ten
    // show, which a point's whole vector against the RMS of vectors could not.
    double Rms = 0.0;
    std::optional<std::size_t> Worst;  // the used point with the longest residual vector
    std::size_t BeyondCount = 0;
};

// The multiple of the RMS beyond which a point is marked.
inline constexpr double kBeyondRms = 3.0;

// Fills Beyond of every point (used or left out) and gives the summary over the used ones;
// `components` is 3 (north, east, up) or 2 (north, east).
ResidualSummary SummarizeResiduals(std::vector<PointResidual>& residuals, int components);

// The length of a point's residual vector.
double ResidualLength(const PointResidual& residual);

// The root-mean-square distances of points from their centroid along their three principal axes,
// largest first (metres): all three near 0 for points in one place, the last two for points on
// one line, the last for points in one plane.
std::array<double, 3> PrincipalSpreads(const std::vector<std::array<long double, 3>>& points);

// Points in one place (all within 1 cm) or on one line (across it under 1 cm and under 1/1000 of
// its length), which leave rotations and scale, or the rotation about the line, undetermined.
enum class Spread { Enough, OnePlace, OneLine };
Spread ClassifySpread(const std::array<double, 3>& spreads);

}  // namespace common
