/*
 * Fits plane keys between two coordinate systems by least squares on common points, and reports
 * the fit's values, their standard deviations and a residual for every point. FitPlane drops
 * excluded points and checks the request through RequestProblem. It then rejects point sets whose
 * spread cannot fix the chosen model, centres both sets on their centroids and divides the source
 * offsets by the first principal spread before solving. The solved unknowns become PlaneKeys about
 * the source centroid, the reported values through a Jacobian, and the sigmas through the solver's
 * cofactor matrix. Residuals come from applying the stored keys with ApplyPlaneKeys, and
 * ShiftAtZero restates the keys about origin 0.
 */
#include "gridwise/geodesy/plane_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "common/least_squares.hpp"

namespace gridwise {

namespace {

using common::Real;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 648000/π = 180·3600/π, the arc seconds in one radian (about 206264.8).
constexpr Real kSecondsPerRadian = 648000.0L / std::numbers::pi_v<long double>;

bool IsExcluded(const PlaneFitRequest& request, const std::string& name) {
    return std::find(request.Excluded.begin(), request.Excluded.end(), name) !=
           request.Excluded.end();
}

// Returns an empty string when the request is usable, otherwise the first problem in this order:
// an excluded name not among the points, a non-finite coordinate on any point (excluded ones too),
// too few used points. Each point gives two equations, so Helmert's 4 unknowns need 2 points and
// affine's 6 need 3.
std::string RequestProblem(const PlaneFitRequest& request, std::size_t used) {
    const std::vector<std::string> unknown = common::UnknownNames(request.Points, request.Excluded);
    if (!unknown.empty()) return "точки \"" + unknown.front() + "\" нет среди общих точек";
    for (const common::CommonPoint& p : request.Points) {
        if (!std::isfinite(p.First1) || !std::isfinite(p.Second1) || !std::isfinite(p.First2) ||
            !std::isfinite(p.Second2)) {
            return "точка \"" + p.Name + "\": координата не число";
        }
    }
    const bool helmert = request.Model == PlaneModel::Helmert;
    const std::size_t needed = helmert ? 2 : 3;
    if (used < needed) {
        return std::string("для ") +
               (helmert ? "преобразования Гельмерта" : "аффинного преобразования") +
               " нужно общих точек не меньше " + std::to_string(needed) + ", а их " +
               std::to_string(used);
    }
    return {};
}

}  // namespace

PlanePoint ApplyPlaneKeys(const PlaneKeys& k, double x, double y) {
    // Example: source origin (1000, 2000), target origin (5000, 6000), identity matrix; the point
    // (1010, 2005) gives dx = 10, dy = 5 and maps to (5010, 6005).
    const Real dx = static_cast<Real>(x) - k.SourceX0, dy = static_cast<Real>(y) - k.SourceY0;
    return {static_cast<double>(k.TargetX0 + (k.A11 * dx + k.A12 * dy)),
            static_cast<double>(k.TargetY0 + (k.A21 * dx + k.A22 * dy))};
}

// tx = X0 − (A11·x0 + A12·y0); with the example origins and an identity matrix, tx = 5000 − 1000 =
// 4000 and ty = 6000 − 2000 = 4000.
std::array<double, 2> ShiftAtZero(const PlaneKeys& k) {
    return {static_cast<double>(k.TargetX0 - (static_cast<Real>(k.A11) * k.SourceX0 +
                                              static_cast<Real>(k.A12) * k.SourceY0)),
            static_cast<double>(k.TargetY0 - (static_cast<Real>(k.A21) * k.SourceX0 +
                                              static_cast<Real>(k.A22) * k.SourceY0))};
}

PlaneFit FitPlane(const PlaneFitRequest& request) {
    PlaneFit fit;
    fit.Model = request.Model;
    // Sigmas start as NaN so they read NaN after any early return.
    fit.Sigmas.fill(kNaN);
    const bool helmert = request.Model == PlaneModel::Helmert;
    fit.ValueCount = helmert ? 4 : 6;
    std::vector<std::array<Real, 3>> source, target;
    for (const common::CommonPoint& p : request.Points) {
        if (IsExcluded(request, p.Name)) continue;
        // The third component is zero because PrincipalSpreads works on 3-D points and plane
        // points carry no height here.
        source.push_back({p.First1, p.Second1, 0});
        target.push_back({p.First2, p.Second2, 0});
    }
    // Gets the count of used points, taken after exclusion.
    fit.Problem = RequestProblem(request, source.size());
    if (!fit.Problem.empty()) return fit;
    fit.Spreads = common::PrincipalSpreads(source);
    const common::Spread spread = common::ClassifySpread(fit.Spreads);
    if (spread == common::Spread::OnePlace) {
        fit.Problem = "все точки лежат в одном месте: поворот и масштаб по ним не определяются";
        return fit;
    }
    // A line of points still fixes Helmert's rotation and scale, so only the affine model is
    // refused here.
    if (!helmert && spread == common::Spread::OneLine) {
        fit.Problem =
            "все точки лежат на одной прямой: аффинное преобразование поперёк неё не "
            "определяется";
        return fit;
    }
    Real cs[2] = {0, 0}, ct[2] = {0, 0};
    const Real n = static_cast<Real>(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        for (int k = 0; k < 2; ++k) cs[k] += source[i][k] / n, ct[k] += target[i][k] / n;
    // Dividing offsets by s keeps the matrix unknowns near the size of the target offsets; the
    // matrix entries are recovered below as unknown / s.
    const Real s = fit.Spreads[0];

    // Unknowns: the shift of the centroid's image from the target centroid, then the matrix
    // entries times the spread (Helmert: a, b of A11 = a, A12 = -b, A21 = b, A22 = a).
    const std::size_t unknowns = helmert ? 4 : 6;
    common::LeastSquares solver(unknowns);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const Real dx = (source[i][0] - cs[0]) / s, dy = (source[i][1] - cs[1]) / s;
        const Real bx = target[i][0] - ct[0], by = target[i][1] - ct[1];
        if (helmert) {
            // bx = u0 + a'·dx − b'·dy and by = u1 + b'·dx + a'·dy, where a' = a·s and b' = b·s.
            solver.AddRow({1, 0, dx, -dy}, bx);
            solver.AddRow({0, 1, dy, dx}, by);
        } else {
            solver.AddRow({1, 0, dx, dy, 0, 0}, bx);
            solver.AddRow({0, 1, 0, 0, dx, dy}, by);
        }
    }
    const common::LeastSquaresSolution solution = solver.Solve();
    fit.Condition = static_cast<double>(solution.Condition);
    if (!solution.Ok) {
        fit.Problem = "точки не определяют параметры: система уравнений вырождена";
        return fit;
    }
    const std::vector<Real>& u = solution.X;
    // 2n − unknowns; e.g. Helmert on 3 points gives 6 − 4 = 2, and on 2 points gives 0, which
    // makes sigma0 and every sigma NaN.
    fit.Redundancy = static_cast<int>(2 * source.size() - unknowns);
    const Real sigma0Squared =
        fit.Redundancy > 0 ? solution.ResidualSquares / fit.Redundancy : Real(kNaN);
    fit.Sigma0 = static_cast<double>(std::sqrt(sigma0Squared));

    PlaneKeys& keys = fit.Keys;
    keys.Model = request.Model;
    keys.SourceX0 = static_cast<double>(cs[0]), keys.SourceY0 = static_cast<double>(cs[1]);
    // The centroid as stored: its rounding to a double is carried into the target origin.
    const Real roundX = keys.SourceX0 - cs[0], roundY = keys.SourceY0 - cs[1];
    // Jacobian rows of the reported values with respect to the unknowns.
    std::array<std::array<Real, kMaxPlaneValues>, kMaxPlaneValues> j{};
    // Each reported shift depends on u0 or u1 with a derivative of 1.
    j[0][0] = j[1][1] = 1;
    if (helmert) {
        // θ = atan2(b, a) in seconds and the scale difference (k − 1) in ppm; e.g. a = 1.00001, b
        // = 0 gives θ = 0 and 10 ppm.
        const Real a = u[2] / s, b = u[3] / s, k = std::hypot(a, b);
        keys.A11 = keys.A22 = static_cast<double>(a);
        keys.A21 = static_cast<double>(b), keys.A12 = static_cast<double>(-b);
        fit.Values[2] = static_cast<double>(std::atan2(b, a) * kSecondsPerRadian);
        fit.Values[3] = static_cast<double>((k - 1) * 1e6L);
        // ∂θ/∂a = −b/k², ∂θ/∂b = a/k², ∂k/∂a = a/k and ∂k/∂b = b/k; each is divided by s because
        // the unknowns are a·s and b·s.
        j[2][2] = -b / (k * k) * kSecondsPerRadian / s,
        j[2][3] = a / (k * k) * kSecondsPerRadian / s;
        j[3][2] = a / k * 1e6L / s, j[3][3] = b / k * 1e6L / s;
    } else {
        keys.A11 = static_cast<double>(u[2] / s), keys.A12 = static_cast<double>(u[3] / s);
        keys.A21 = static_cast<double>(u[4] / s), keys.A22 = static_cast<double>(u[5] / s);
        // The affine values are the matrix entries themselves, so each derivative is 1/s.
        for (int i = 2; i < 6; ++i) fit.Values[i] = static_cast<double>(u[i] / s), j[i][i] = 1 / s;
    }
    // The centroid's image (ct + u) is moved by the matrix times the centroid's rounding, so that
    // applying the stored keys at the stored source origin reproduces that image.
    keys.TargetX0 = static_cast<double>(ct[0] + u[0] + keys.A11 * roundX + keys.A12 * roundY);
    keys.TargetY0 = static_cast<double>(ct[1] + u[1] + keys.A21 * roundX + keys.A22 * roundY);
    // The reported shift is the centroid's image minus the centroid itself.
    fit.Values[0] = static_cast<double>(ct[0] + u[0] - cs[0]);
    fit.Values[1] = static_cast<double>(ct[1] + u[1] - cs[1]);
    // Each sigma is σ0·√(J·Q·Jᵀ) for that value's Jacobian row J and the cofactor matrix Q.
    for (std::size_t a = 0; a < unknowns; ++a) {
        Real variance = 0;
        for (std::size_t p = 0; p < unknowns; ++p)
            for (std::size_t q = 0; q < unknowns; ++q)
                variance += j[a][p] * solution.Cofactor(p, q) * j[a][q];
        fit.Sigmas[a] = static_cast<double>(std::sqrt(sigma0Squared * variance));
    }
    // Residuals cover every point, excluded ones included, with Used marking those in the fit.
    // They use the stored double keys, so they show exactly what applying the keys gives.
    for (const common::CommonPoint& p : request.Points) {
        const PlanePoint moved = ApplyPlaneKeys(keys, p.First1, p.Second1);
        common::PointResidual r;
        r.Name = p.Name;
        r.North = static_cast<double>(static_cast<Real>(moved.x) - p.First2);
        r.East = static_cast<double>(static_cast<Real>(moved.y) - p.Second2);
        r.Used = !IsExcluded(request, p.Name);
        fit.Residuals.push_back(r);
    }
    fit.Summary = common::SummarizeResiduals(fit.Residuals, 2);
    return fit;
}

// index must be below the model's value count: 4 for Helmert, 6 for affine.
std::string PlaneValueLabel(PlaneModel model, int index) {
    static constexpr const char* kHelmert[] = {"Сдвиг x (м)", "Сдвиг y (м)", "Поворот (секунды)",
                                               "Масштаб (*0,000001)"};
    static constexpr const char* kAffine[] = {"Сдвиг x (м)", "Сдвиг y (м)", "A11",
                                              "A12",         "A21",         "A22"};
    return model == PlaneModel::Helmert ? kHelmert[index] : kAffine[index];
}

// Shifts take 4 decimals (0.1 mm), Helmert rotation 4 (seconds), Helmert scale 3 (ppm) and affine
// matrix entries 10.
int PlaneValueDecimals(PlaneModel model, int index) {
    if (index < 2) return 4;
    if (model == PlaneModel::Helmert) return index == 2 ? 4 : 3;
    return 10;
}

}  // namespace gridwise
