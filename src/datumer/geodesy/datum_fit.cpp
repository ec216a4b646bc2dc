/*
 * Fits a datum step of three shifts or seven parameters from common points known in both systems,
 * and reports its precision. FitDatum turns each point not excluded into geocentric coordinates on
 * the source and target ellipsoids, checks the request, and solves least squares for the
 * coordinate differences. For seven parameters the unknowns are taken about the centroid and
 * divided by a spread, then mapped back to shifts, rotations in seconds and scale in ppm, together
 * with their covariances. FittedPreset makes a preset of the values, and ResidualsWith measures
 * every point, used or excluded, against it.
 */
#include "datumer/geodesy/datum_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/least_squares.hpp"
#include "common/line_reasons.hpp"
#include "datumer/geodesy/transform.hpp"

namespace datumer {

namespace {

using common::Real;
using Vector3 = std::array<Real, 3>;

// 180·3600/π seconds per radian.
constexpr Real kSecondsPerRadian = 648000.0L / std::numbers::pi_v<long double>;
// The scale M is written in parts per million: m·1e6.
constexpr Real kPpm = 1e6L;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Vector3 Geocentric(double B, double L, double H, const TELL& ellipsoid) {
    // The ellipsoid gives its flattening as an inverse.
    const GeocentricPoint p = GeocentricOf({B, L, H}, ellipsoid.A, 1.0 / ellipsoid.InvFlattening);
    return {p.X, p.Y, p.Z};
}

std::string PointRangeProblem(const common::CommonPoint& p) {
    const auto check = [&](std::string_view name, double value, double limit,
                           std::string_view side) -> std::string {
        // A NaN angle fails this test, so it is reported as out of range.
        if (std::fabs(value) <= limit) return {};
        std::string reason = "точка \"" + p.Name + "\", " + std::string(side) + ": ";
        common::AppendRangeReason(reason, name, value, common::RangeText(-limit, limit));
        return reason;
    };
    // The source latitude, source longitude, target latitude and target longitude are checked in
    // that order, and the first failure is the one reported; the heights only have to be finite.
    for (std::string problem : {check(common::kLatitudeName, p.First1, 90, "исходная система"),
                                check(common::kLongitudeName, p.Second1, 180, "исходная система"),
                                check(common::kLatitudeName, p.First2, 90, "целевая система"),
                                check(common::kLongitudeName, p.Second2, 180, "целевая система")}) {
        if (!problem.empty()) return problem;
    }
    if (!std::isfinite(p.Height1) || !std::isfinite(p.Height2)) {
        return "точка \"" + p.Name + "\": высота не число";
    }
    return {};
}

std::string RequestProblem(const DatumFitRequest& request, std::size_t used) {
    // Checks run in order: the parameter count, excluded names missing from the points, the ranges
    // of every point (excluded ones too), and then enough used points. The first problem found is
    // returned, and empty means the fit can go on.
    if (request.Parameters != 7 && request.Parameters != 3) {
        return "число параметров должно быть 7 или 3";
    }
    const std::vector<std::string> unknown = common::UnknownNames(request.Points, request.Excluded);
    if (!unknown.empty()) return "точки \"" + unknown.front() + "\" нет среди общих точек";
    for (const common::CommonPoint& p : request.Points) {
        if (std::string problem = PointRangeProblem(p); !problem.empty()) return problem;
    }
    // Seven parameters need at least 3 used points, three shifts need 1.
    const std::size_t needed = request.Parameters == 7 ? 3 : 1;
    if (used < needed) {
        return "для " + std::string(request.Parameters == 7 ? "семи параметров" : "трёх сдвигов") +
               " нужно общих точек не меньше " + std::to_string(needed) + ", а их " +
               std::to_string(used);
    }
    return {};
}

bool IsExcluded(const DatumFitRequest& request, const std::string& name) {
    // Names must match exactly, and every point with an excluded name is excluded.
    return std::find(request.Excluded.begin(), request.Excluded.end(), name) !=
           request.Excluded.end();
}

// The Jacobian of the preset's values (DX DY DZ in m, WX WY WZ in seconds, M in ppm) with respect
// to the solved unknowns y: the shift t at the centroid c, M·s and the rotations times (1 + M)·s.
common::SquareMatrix ValuesJacobian(const std::vector<Real>& y, const Vector3& c, Real s) {
    // y holds t (0..2), m·s (3) and q·s (4..6), so dividing by s gives m and q. Each row holds the
    // derivatives of one preset value. The shifts depend on t, m and q through the centroid term,
    // each rotation on its own q and on m through 1 + M, and the scale only on y[3].
    common::SquareMatrix g(kFitValueCount);
    const Real m = y[3] / s, k = 1 + m;
    const Real qx = y[4] / s, qy = y[5] / s, qz = y[6] / s;
    // D = t - m·c - Q(q)·c with Q(q)·c = (qz·cy - qy·cz, -qz·cx + qx·cz, qy·cx - qx·cy).
    for (int i = 0; i < 3; ++i) g(i, i) = 1;
    g(0, 3) = -c[0] / s, g(0, 5) = c[2] / s, g(0, 6) = -c[1] / s;
    g(1, 3) = -c[1] / s, g(1, 4) = -c[2] / s, g(1, 6) = c[0] / s;
    g(2, 3) = -c[2] / s, g(2, 4) = c[1] / s, g(2, 5) = -c[0] / s;
    // W = q / (1 + M), in seconds.
    const Real q[3] = {qx, qy, qz};
    for (int i = 0; i < 3; ++i) {
        // W = q/k in seconds, so ∂W/∂(q·s) = sec/(k·s) and ∂W/∂(m·s) = −sec·q/(k²·s).
        g(3 + i, 4 + i) = kSecondsPerRadian / (k * s);
        g(3 + i, 3) = -kSecondsPerRadian * q[i] / (k * k * s);
    }
    g(6, 3) = kPpm / s;
    return g;
}

// Computes J·C·Jᵀ, the covariance of the preset values from that of the unknowns. The second loop
// uses J transposed by reading j(b, k).
common::SquareMatrix Propagate(const common::SquareMatrix& j, const common::SquareMatrix& c) {
    const std::size_t n = j.Size;
    common::SquareMatrix jc(n), out(n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            for (std::size_t k = 0; k < n; ++k) jc(a, b) += j(a, k) * c(k, b);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            for (std::size_t k = 0; k < n; ++k) out(a, b) += jc(a, k) * j(b, k);
    return out;
}

// Inverse by Gauss-Jordan elimination with partial pivoting (small covariance blocks).
common::SquareMatrix Inverse(common::SquareMatrix a) {
    const std::size_t n = a.Size;
    common::SquareMatrix inverse(n);
    for (std::size_t i = 0; i < n; ++i) inverse(i, i) = 1;
    for (std::size_t c = 0; c < n; ++c) {
        // The pivot is the row with the largest absolute value in the column. It is swapped into
        // place in both matrices, then scaled, and the column is cleared in every other row,
        // leaving a as the identity and inverse as a⁻¹.
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a(r, c)) > std::fabs(a(pivot, c))) pivot = r;
        for (std::size_t j = 0; j < n; ++j) {
            std::swap(a(c, j), a(pivot, j));
            std::swap(inverse(c, j), inverse(pivot, j));
        }
        const Real d = a(c, c);
        for (std::size_t j = 0; j < n; ++j) a(c, j) /= d, inverse(c, j) /= d;
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const Real f = a(r, c);
            for (std::size_t j = 0; j < n; ++j)
                a(r, j) -= f * a(c, j), inverse(r, j) -= f * inverse(c, j);
        }
    }
    return inverse;
}

// The largest canonical correlation of the shifts (values 0..2) with the rotations and the scale
// (3..6): how far some combination of shifts is told by the rest alone. Pairwise coefficients
// understate it, since a shift goes with two rotations and the scale at once.
double ShiftRotationCorrelation(const common::SquareMatrix& c) {
    // dd is the covariance of the three shifts, rr that of the three rotations and the scale.
    common::SquareMatrix dd(3), rr(4);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) dd(i, j) = c(i, j);
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j) rr(i, j) = c(3 + i, 3 + j);
    const common::SquareMatrix ddInverse = Inverse(dd), rrInverse = Inverse(rr);
    // M = Cdd⁻¹ Cdr Crr⁻¹ Crd, whose largest eigenvalue is the squared correlation.
    common::SquareMatrix m(3);
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            Real sum = 0;
            for (std::size_t a = 0; a < 3; ++a)
                for (std::size_t b = 0; b < 4; ++b)
                    for (std::size_t k = 0; k < 4; ++k)
                        sum += ddInverse(i, a) * c(a, 3 + b) * rrInverse(b, k) * c(3 + k, j);
            m(i, j) = sum;
        }
    // Power iteration from a fixed start, 200 passes. lambda is the growth in the vector's length
    // and approaches the largest eigenvalue.
    std::array<Real, 3> v = {1, 0.7L, 0.4L};
    Real lambda = 0;
    for (int pass = 0; pass < 200; ++pass) {
        std::array<Real, 3> w{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) w[i] += m(i, j) * v[j];
        const Real norm = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        // A zero product means no correlation, which gives 0.
        if (!(norm > 0)) return 0.0;
        lambda = norm / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (std::size_t i = 0; i < 3; ++i) v[i] = w[i] / norm;
    }
    // Clamping to 0..1 keeps rounding from giving a correlation above 1.
    return static_cast<double>(std::sqrt(std::clamp(lambda, 0.0L, 1.0L)));
}

// Residual of the fitted step at a point, rotated into north, east and up at the target point.
common::PointResidual ResidualAt(const common::CommonPoint& p, const DatumParams& params,
                                 const TELL& target) {
    // The source point is moved by the fitted step, with the source ellipsoid taken from params,
    // and compared with the target point on the target ellipsoid.
    const GeocentricPoint moved = SevenParameterStep(
        GeocentricOf({p.First1, p.Second1, p.Height1}, params.a1, params.f1), params);
    const Vector3 given = Geocentric(p.First2, p.Second2, p.Height2, target);
    const Real v[3] = {moved.X - given[0], moved.Y - given[1], moved.Z - given[2]};
    const Real b = p.First2 * std::numbers::pi_v<long double> / 180;
    const Real l = p.Second2 * std::numbers::pi_v<long double> / 180;
    const Real sb = std::sin(b), cb = std::cos(b), sl = std::sin(l), cl = std::cos(l);
    common::PointResidual r;
    r.Name = p.Name;
    // The usual rotation of a geocentric difference into north, east and up at the target's
    // latitude and longitude.
    r.North = static_cast<double>(-sb * cl * v[0] - sb * sl * v[1] + cb * v[2]);
    r.East = static_cast<double>(-sl * v[0] + cl * v[1]);
    r.Up = static_cast<double>(cb * cl * v[0] + cb * sl * v[1] + sb * v[2]);
    return r;
}

}  // namespace

DatumFit FitDatum(const DatumFitRequest& request) {
    DatumFit fit;
    fit.Parameters = request.Parameters;
    // Sigmas start as NaN. A three-shift fit keeps NaN for the rotations and the scale, and every
    // early return keeps NaN for all of them.
    fit.Sigmas.fill(kNaN);
    std::vector<Vector3> source, difference;
    for (const common::CommonPoint& p : request.Points) {
        // Excluded points take no part in the fit, but RequestProblem still checks their ranges
        // and ResidualsWith still reports them.
        if (IsExcluded(request, p.Name)) continue;
        const Vector3 from = Geocentric(p.First1, p.Second1, p.Height1, request.Source);
        const Vector3 to = Geocentric(p.First2, p.Second2, p.Height2, request.Target);
        source.push_back(from);
        difference.push_back({to[0] - from[0], to[1] - from[1], to[2] - from[2]});
    }
    fit.Problem = RequestProblem(request, source.size());
    if (!fit.Problem.empty()) return fit;

    fit.Spreads = common::PrincipalSpreads(source);
    const bool seven = request.Parameters == 7;
    if (seven) {
        // Seven parameters need points spread beyond a line. One place leaves the rotations and
        // scale open; a line leaves the rotation about it open.
        switch (common::ClassifySpread(fit.Spreads)) {
            case common::Spread::OnePlace:
                fit.Problem =
                    "все точки лежат в одном месте: повороты и масштаб по ним не определяются";
                return fit;
            case common::Spread::OneLine:
                fit.Problem = "все точки лежат на одной прямой: поворот вокруг неё не определяется";
                return fit;
            case common::Spread::Enough:
                break;
        }
    }
    Vector3 centre{};
    for (const Vector3& p : source)
        for (int k = 0; k < 3; ++k) centre[k] += p[k] / static_cast<Real>(source.size());
    // Dividing by the first principal spread keeps the rotation and scale columns of order one.
    // Three shifts need no scaling, so s = 1.
    const Real s = seven ? static_cast<Real>(fit.Spreads[0]) : 1;

    const std::size_t unknowns = seven ? 7 : 3;
    common::LeastSquares solver(unknowns);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Real x = (source[i][0] - centre[0]) / s, y = (source[i][1] - centre[1]) / s,
                   z = (source[i][2] - centre[2]) / s;
        // Rows of dX = t + m·X + qz·Y - qy·Z, dY = t + m·Y - qz·X + qx·Z, dZ = t + m·Z + qy·X -
        // qx·Y in the unknowns t (3), m·s, qx·s, qy·s, qz·s.
        const std::vector<Real> rows[3] = {
            {1, 0, 0, x, 0, -z, y}, {0, 1, 0, y, z, 0, -x}, {0, 0, 1, z, -y, x, 0}};
        // Each point adds three rows, one per axis, with its coordinate difference as the
        // observation.
        for (int k = 0; k < 3; ++k) solver.AddRow(rows[k], difference[i][k]);
    }
    const common::LeastSquaresSolution solution = solver.Solve();
    fit.Condition = static_cast<double>(solution.Condition);
    if (!solution.Ok) {
        fit.Problem = "точки не определяют параметры: система уравнений вырождена";
        return fit;
    }
    // Three equations per point minus the unknowns: 4 points for seven parameters give 12 − 7 = 5.
    // With 0 (one point, three shifts), sigma0 and every sigma are NaN.
    fit.Redundancy = static_cast<int>(3 * source.size() - unknowns);
    const Real sigma0Squared =
        fit.Redundancy > 0 ? solution.ResidualSquares / fit.Redundancy : Real(kNaN);
    fit.Sigma0 = static_cast<double>(std::sqrt(sigma0Squared));

    common::SquareMatrix cofactor(kFitValueCount);
    if (seven) {
        const common::SquareMatrix j = ValuesJacobian(solution.X, centre, s);
        const Real m = solution.X[3] / s, k = 1 + m;
        const Real q[3] = {solution.X[4] / s, solution.X[5] / s, solution.X[6] / s};
        // The shift at the origin, D = t − m·c − Q(q)·c, the same expression ValuesJacobian
        // differentiates.
        const Real d[3] = {solution.X[0] - m * centre[0] - (q[2] * centre[1] - q[1] * centre[2]),
                           solution.X[1] - m * centre[1] - (-q[2] * centre[0] + q[0] * centre[2]),
                           solution.X[2] - m * centre[2] - (q[1] * centre[0] - q[0] * centre[1])};
        for (int i = 0; i < 3; ++i) {
            fit.Values[i] = static_cast<double>(d[i]);
            // The rotation in seconds is q/(1 + m).
            fit.Values[3 + i] = static_cast<double>(q[i] / k * kSecondsPerRadian);
        }
        fit.Values[6] = static_cast<double>(m * kPpm);
        cofactor = Propagate(j, solution.Cofactor);
    } else {
        for (int i = 0; i < 3; ++i) {
            fit.Values[i] = static_cast<double>(solution.X[i]);
            // Three shifts are the unknowns themselves, so their cofactor block is copied without
            // propagation.
            for (int k = 0; k < 3; ++k) cofactor(i, k) = solution.Cofactor(i, k);
        }
    }
    for (std::size_t i = 0; i < unknowns; ++i) {
        fit.Sigmas[i] = static_cast<double>(std::sqrt(sigma0Squared * cofactor(i, i)));
        for (std::size_t k = 0; k < unknowns; ++k) {
            // sigma0 cancels here, so the correlations are filled even when the sigmas are NaN.
            fit.Correlations[i][k] =
                static_cast<double>(cofactor(i, k) / std::sqrt(cofactor(i, i) * cofactor(k, k)));
        }
    }
    if (seven) fit.ShiftRotationCorrelation = ShiftRotationCorrelation(cofactor);

    // Residuals come from the preset built from the double values rather than from the solution,
    // so they show the step as the reported values make it.
    fit.Residuals =
        ResidualsWith(request, BuildDatumParams(FittedPreset(fit), request.Source, request.Target));
    fit.Summary = common::SummarizeResiduals(fit.Residuals, 3);
    return fit;
}

std::vector<common::PointResidual> ResidualsWith(const DatumFitRequest& request,
                                                 const DatumParams& params) {
    // Every point gets a residual, in request order; Used marks those that took part in the fit.
    std::vector<common::PointResidual> residuals;
    for (const common::CommonPoint& p : request.Points) {
        residuals.push_back(ResidualAt(p, params, request.Target));
        residuals.back().Used = !IsExcluded(request, p.Name);
    }
    return residuals;
}

TCHSK FittedPreset(const DatumFit& fit) {
    TCHSK preset;
    preset.DX = fit.Values[0], preset.DY = fit.Values[1], preset.DZ = fit.Values[2];
    preset.WX = fit.Values[3], preset.WY = fit.Values[4], preset.WZ = fit.Values[5];
    preset.M = fit.Values[6];
    // The preset takes the user ellipsoid codes and system name; FitDatum pairs it with the
    // request's own ellipsoids through BuildDatumParams.
    preset.SourceEll = kUserSourceEllipsoid;
    preset.TargetEll = kUserTargetEllipsoid;
    preset.SourceName = preset.TargetName = std::string(kUserSystemName);
    return preset;
}

}  // namespace datumer
