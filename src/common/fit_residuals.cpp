/*
 * Computes per-point residual statistics and the spread of the points, which fits use to judge
 * what their points determine. SummarizeResiduals adds squares in long double over the used points
 * only, then marks every point against three times that RMS. PrincipalSpreads centres the points,
 * builds their 3x3 scatter matrix and takes its eigenvalues with SymmetricEigenvalues.
 * ClassifySpread compares those spreads with fixed thresholds.
 */
#include "common/fit_residuals.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace common {

namespace {

constexpr double kOnePlace = 0.01;    // metres
// A ratio, not metres: across-line spread over along-line spread.
constexpr double kAcrossLine = 1e-3;  // of the spread along the line

// Eigenvalues of a symmetric 3x3 matrix by Jacobi rotations, largest first.
std::array<long double, 3> SymmetricEigenvalues(std::array<std::array<long double, 3>, 3> a) {
    // Each rotation zeroes one off-diagonal pair; sweeps stop once all three are exactly zero, or
    // after 60 sweeps.
    for (int sweep = 0; sweep < 60; ++sweep) {
        const long double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off == 0) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                if (a[p][q] == 0) continue;
                const long double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const long double t =
                    (theta >= 0 ? 1.0L : -1.0L) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Columns, then rows: JᵀAJ keeps the matrix symmetric and its eigenvalues
                // unchanged.
                for (int k = 0; k < 3; ++k) {
                    const long double kp = a[k][p], kq = a[k][q];
                    a[k][p] = c * kp - s * kq;
                    a[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 3; ++k) {
                    const long double pk = a[p][k], qk = a[q][k];
                    a[p][k] = c * pk - s * qk;
                    a[q][k] = s * pk + c * qk;
                }
            }
        }
    }
    // Once the off-diagonal part is gone, the diagonal holds the eigenvalues.
    std::array<long double, 3> values = {a[0][0], a[1][1], a[2][2]};
    std::sort(values.begin(), values.end(), std::greater<>());
    return values;
}

}  // namespace

double ResidualLength(const PointResidual& r) {
    return std::sqrt(r.North * r.North + r.East * r.East + r.Up * r.Up);
}

ResidualSummary SummarizeResiduals(std::vector<PointResidual>& residuals, int components) {
    ResidualSummary summary;
    long double squares = 0;
    std::size_t used = 0;
    for (std::size_t i = 0; i < residuals.size(); ++i) {
        const PointResidual& r = residuals[i];
        if (!r.Used) continue;
        ++used;
        squares += static_cast<long double>(r.North) * r.North +
                   static_cast<long double>(r.East) * r.East +
                   static_cast<long double>(r.Up) * r.Up;
        // The comparison is strict, so of equal lengths the earlier point stays worst.
        if (!summary.Worst || ResidualLength(r) > ResidualLength(residuals[*summary.Worst])) {
            summary.Worst = i;
        }
    }
    // With no used point the RMS stays 0 and Worst empty, and no Beyond flag is touched.
    if (used == 0) return summary;
    // Divides by coordinates, not points: 4 used points in a plane fit with squares 0.0008 give
    // sqrt(0.0008 / 8) = 0.01 m.
    summary.Rms =
        static_cast<double>(std::sqrt(squares / static_cast<long double>(used * components)));
    const double limit = kBeyondRms * summary.Rms;
    for (PointResidual& r : residuals) {
        // The largest single coordinate is compared, so with RMS 0.01 a point with north 0.031 is
        // marked. A zero RMS marks nothing, since any residual would exceed a limit of 0.
        r.Beyond = summary.Rms > 0 &&
                   std::max({std::fabs(r.North), std::fabs(r.East), std::fabs(r.Up)}) > limit;
        // Left-out points get the flag but are not counted.
        if (r.Beyond && r.Used) ++summary.BeyondCount;
    }
    return summary;
}

std::array<double, 3> PrincipalSpreads(const std::vector<std::array<long double, 3>>& points) {
    std::array<double, 3> spreads{};
    // No points give three zero spreads.
    if (points.empty()) return spreads;
    std::array<long double, 3> centre{};
    for (const auto& p : points)
        for (int k = 0; k < 3; ++k) centre[k] += p[k];
    const long double n = static_cast<long double>(points.size());
    for (long double& c : centre) c /= n;
    std::array<std::array<long double, 3>, 3> scatter{};
    for (const auto& p : points)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) scatter[i][j] += (p[i] - centre[i]) * (p[j] - centre[j]);
    const std::array<long double, 3> values = SymmetricEigenvalues(scatter);
    for (int k = 0; k < 3; ++k) {
        // An eigenvalue over n is the variance along that axis; rounding can make a tiny one
        // negative, clamped to 0.
        spreads[k] = static_cast<double>(std::sqrt(std::max(values[k], 0.0L) / n));
    }
    return spreads;
}

Spread ClassifySpread(const std::array<double, 3>& spreads) {
    // E.g. all points within 5 mm along the main axis: one place.
    if (spreads[0] < kOnePlace) return Spread::OnePlace;
    // E.g. spreads {100, 0.05, 0}: 0.05 < max(0.01, 0.1), one line. For a 10 m line the 1 cm floor
    // decides.
    if (spreads[1] < std::max(kOnePlace, kAcrossLine * spreads[0])) return Spread::OneLine;
    return Spread::Enough;
}

}  // namespace common
