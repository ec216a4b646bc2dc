#pragma once
// The seven parameters of the transformation (or its three shifts alone) fitted by least squares
// to common points known in the source and the target system, in the convention of the presets:
// rotations of the coordinate frame in arc seconds, the scale difference in parts per million.
//
// The step X2 = (1 + M)·R·X1 + D is linear in D, M and the rotations times (1 + M), so one
// linear solve is exact, with no linearisation to iterate: unknowns are the shift at the points'
// centroid, M and the scaled rotations times the points' spread (columns alike, so the condition
// of the problem is its geometry's), solved by QR. Points in one place or on one line are
// refused for seven parameters, as are too few points and a condition beyond 1e12.

#include <array>
#include <string>
#include <vector>

#include "common/common_points.hpp"
#include "common/fit_residuals.hpp"
#include "datumer/geodesy/presets.hpp"

namespace datumer {

// DX, DY, DZ (m), WX, WY, WZ (seconds), M (ppm): the order of the set-up screen's fields.
inline constexpr int kFitValueCount = 7;
using FitValues = std::array<double, kFitValueCount>;

struct DatumFitRequest {
    std::vector<common::CommonPoint> Points;  // B1, L1, H1 (source), B2, L2, H2 (target)
    std::vector<std::string> Excluded;        // names left out of the fit
    int Parameters = 7;                       // 7, or 3 (the shifts alone)
    TELL Source;
    TELL Target;
};

struct DatumFit {
    std::string Problem;  // why nothing was fitted; empty when fitted
    int Parameters = 7;
    FitValues Values{};  // the rotations and the scale are 0 for three parameters
    // Standard deviations (a posteriori); NaN where not determined (no redundancy, or not fitted).
    FitValues Sigmas{};
    // Correlation coefficients of the fitted values (0 for those not fitted).
    std::array<FitValues, kFitValueCount> Correlations{};
    // The largest canonical correlation of the shifts with the rotations and the scale: near 1
    // over a small area, where the points cannot tell a shift from a rotation about the Earth's
    // centre.
    double ShiftRotationCorrelation = 0.0;
    int Redundancy = 0;    // coordinates minus unknowns
    double Sigma0 = 0.0;   // a posteriori deviation of one coordinate, m; NaN without redundancy
    double Condition = 0;  // of the scaled problem
    std::array<double, 3> Spreads{};  // of the used source points, m (common::PrincipalSpreads)
    std::vector<common::PointResidual> Residuals;  // every point in input order
    common::ResidualSummary Summary;
};

DatumFit FitDatum(const DatumFitRequest& request);

// Every point's residual with given parameters (a preset's, to compare with the fit), the points
// the request excludes marked as not used.
std::vector<common::PointResidual> ResidualsWith(const DatumFitRequest& request,
                                                 const DatumParams& params);

// The fitted set as a preset record with the request's ellipsoid numbers of the user preset.
TCHSK FittedPreset(const DatumFit& fit);

}  // namespace datumer
