// Plane keys against an independent solution of the same observations: the normal equations of
// the classic form about the first point, solved by Gauss-Jordan elimination, on random
// configurations (a few metres to a hundred kilometres, a handful of points to thirty); the keys
// they must recover without noise; the file of keys; the configurations they must refuse.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "gridwise/files/plane_keys.hpp"
#include "gridwise/geodesy/plane_fit.hpp"

namespace gridwise {
namespace {

using Real = long double;

// Checks the plane fit against a second least-squares solution that is computed here in long
// double. RandomTruth draws a similarity or affine matrix with shifts. RandomRequest maps
// scattered source points through that matrix, with optional Gaussian noise, into a
// PlaneFitRequest. SolveNormal solves the same request by normal equations, and FitPlane's keys,
// applied with ApplyPlaneKeys, must reproduce SolveNormal's predictions at every point. Further
// tests check exact recovery without noise, the spread of the rotation estimate under noise, the
// refusal texts, the keys text round trip and the PlaneKeysLines converter.
struct Truth {
    Real a11, a12, a21, a22, tx, ty;
};

Truth RandomTruth(PlaneModel model, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1, 1);
    // The rotation theta lies within ±0.03 rad and the scale k within 1 ± 0.001, so the matrix [[k
    // cos, -k sin], [k sin, k cos]] is a similarity. The shifts fall within 1e5 of 6.1e6 and
    // 7.4e6.
    const Real theta = 0.03 * unit(random), k = 1 + 1e-3 * unit(random);
    Truth t{k * std::cos(theta), -k * std::sin(theta),       k * std::sin(theta),
            k * std::cos(theta), 6.1e6 + 1e5 * unit(random), 7.4e6 + 1e5 * unit(random)};
    // Affine truths move each of the four entries independently by up to 0.002. This breaks the
    // equal-diagonal, opposite-off-diagonal pattern that a Helmert fit assumes.
    if (model == PlaneModel::Affine) {
        t.a11 += 2e-3 * unit(random), t.a12 += 2e-3 * unit(random);
        t.a21 += 2e-3 * unit(random), t.a22 += 2e-3 * unit(random);
    }
    return t;
}

PlaneFitRequest RandomRequest(PlaneModel model, const Truth& t, int count, double size,
                              double noise, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1, 1);
    // std::normal_distribution needs a positive sigma, so a noise of 0 builds it with 1. It is
    // never drawn in that case, because noise is only added when it is positive.
    std::normal_distribution<double> gauss(0, noise > 0 ? noise : 1);
    PlaneFitRequest request;
    request.Model = model;
    // Sources sit in a square of half-side size around an origin within 5e5 of 5.5e6 and 2e5 of
    // 3e5. The coordinates are therefore millions of metres while the spread goes down to 5 m.
    const double x0 = 5.5e6 + 5e5 * unit(random), y0 = 300000 + 2e5 * unit(random);
    for (int i = 0; i < count; ++i) {
        const Real x = x0 + size * unit(random), y = y0 + size * unit(random);
        // Targets are computed in long double from the true matrix, then stored as double in the
        // point. That double is the precision both solvers start from.
        Real x2 = t.tx + t.a11 * x + t.a12 * y, y2 = t.ty + t.a21 * x + t.a22 * y;
        if (noise > 0) x2 += gauss(random), y2 += gauss(random);
        // Points are named R0, R1, … and have zero heights on both sides.
        request.Points.push_back({"R" + std::to_string(i), static_cast<double>(x),
                                  static_cast<double>(y), 0, static_cast<double>(x2),
                                  static_cast<double>(y2), 0});
    }
    return request;
}

// The normal equations of x2 = tx + a11·x + a12·y, y2 = ty + a21·x + a22·y (Helmert: a11 = a22 =
// a, a21 = -a12 = b) in coordinates about the first point, by Gauss-Jordan elimination.
struct NormalSolution {
    // For Helmert, u holds {shift x, shift y, a, b} at the first point. For affine, u holds {shift
    // x, shift y, a11, a12, a21, a22}.
    std::vector<Real> u;
    Real residualSquares = 0;
    int unknowns = 0;
    // Predicts the target of (x, y): four unknowns select the Helmert form, otherwise the affine
    // form is used. first must be the request's first point, the centre the rows were built about.
    std::array<Real, 2> Apply(double x, double y, const common::CommonPoint& first) const {
        const Real dx = x - first.First1, dy = y - first.Second1;
        if (unknowns == 4) return {u[0] + u[2] * dx - u[3] * dy, u[1] + u[3] * dx + u[2] * dy};
        return {u[0] + u[2] * dx + u[3] * dy, u[1] + u[4] * dx + u[5] * dy};
    }
};

NormalSolution SolveNormal(const PlaneFitRequest& request) {
    const bool helmert = request.Model == PlaneModel::Helmert;
    const int n = helmert ? 4 : 6;
    std::vector<std::vector<Real>> rows;
    const common::CommonPoint& first = request.Points.front();
    for (const common::CommonPoint& p : request.Points) {
        // Centring on the first point keeps dx and dy within twice size. The normal matrix then
        // does not mix squares of millions with ones.
        const Real dx = p.First1 - first.First1, dy = p.Second1 - first.Second1;
        if (helmert) {
            // Each point gives two observation rows: the coefficients of the n unknowns, followed
            // by the observed coordinate in column n.
            rows.push_back({1, 0, dx, -dy, static_cast<Real>(p.First2)});
            rows.push_back({0, 1, dy, dx, static_cast<Real>(p.Second2)});
        } else {
            rows.push_back({1, 0, dx, dy, 0, 0, static_cast<Real>(p.First2)});
            rows.push_back({0, 1, 0, 0, dx, dy, static_cast<Real>(p.Second2)});
        }
    }
    // a is the augmented normal system [AᵀA | Aᵀl]. Summing row[i]·row[j] for j up to n puts the
    // right-hand side in the last column.
    std::vector<std::vector<Real>> a(n, std::vector<Real>(n + 1, 0));
    for (const auto& row : rows)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= n; ++j) a[i][j] += row[i] * row[j];
    // Gauss-Jordan elimination with partial pivoting: the row with the largest entry in column c
    // becomes the pivot. Column c is then cleared from every other row, above as well as below, so
    // a ends up diagonal. Columns left of c are already zero in the pivot row, which is why j
    // starts at c.
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        std::swap(a[c], a[pivot]);
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const Real f = a[r][c] / a[c][c];
            for (int j = c; j <= n; ++j) a[r][j] -= f * a[c][j];
        }
    }
    NormalSolution s;
    s.unknowns = n;
    // With a diagonal, each unknown is its right-hand side divided by its diagonal entry.
    for (int i = 0; i < n; ++i) s.u.push_back(a[i][n] / a[i][i]);
    for (const auto& row : rows) {
        // Each residual is v = row·u − observation. Their summed squares are the value Sigma0 is
        // checked against.
        Real v = -row[n];
        for (int i = 0; i < n; ++i) v += row[i] * s.u[i];
        s.residualSquares += v * v;
    }
    return s;
}

TEST(PlaneFit, AgreesWithTheNormalEquationsOnRandomConfigurations) {
    // The fixed seed makes the 80 configurations (2 models × 4 sizes × 10 trials) the same on
    // every run.
    std::mt19937 random(2027);
    // Three points is the least an affine fit accepts.
    std::uniform_int_distribution<int> counts(3, 30);
    for (PlaneModel model : {PlaneModel::Helmert, PlaneModel::Affine}) {
        for (double size : {5.0, 300.0, 20000.0, 100000.0}) {
            for (int trial = 0; trial < 10; ++trial) {
                const int count = counts(random);
                SCOPED_TRACE(std::string(model == PlaneModel::Helmert ? "helmert" : "affine") +
                             " size " + std::to_string(size) + " points " + std::to_string(count));
                const Truth truth = RandomTruth(model, random);
                const PlaneFitRequest request =
                    RandomRequest(model, truth, count, size, 0.02, random);
                const PlaneFit fit = FitPlane(request);
                ASSERT_EQ(fit.Problem, "");
                const NormalSolution normal = SolveNormal(request);
                for (const common::CommonPoint& p : request.Points) {
                    // The keys and u use different origins. The two fits are therefore compared
                    // through their predictions at each source point, not coefficient by
                    // coefficient.
                    const PlanePoint ours = ApplyPlaneKeys(fit.Keys, p.First1, p.Second1);
                    const auto theirs = normal.Apply(p.First1, p.Second1, request.Points.front());
                    EXPECT_NEAR(ours.x, static_cast<double>(theirs[0]), 1e-6);
                    EXPECT_NEAR(ours.y, static_cast<double>(theirs[1]), 1e-6);
                }
                // Redundancy is two equations per point minus the unknowns. Three affine points
                // give 6 − 6 = 0, which leaves no Sigma0 to compare; three Helmert points give 2.
                const int redundancy = 2 * count - normal.unknowns;
                EXPECT_EQ(fit.Redundancy, redundancy);
                if (redundancy > 0) {
                    // Sigma0 is sqrt(Σv² / redundancy); for example, squares summing to 0.0032
                    // over redundancy 8 give 0.02.
                    EXPECT_NEAR(fit.Sigma0,
                                static_cast<double>(std::sqrt(normal.residualSquares / redundancy)),
                                1e-6);
                }
            }
        }
    }
}

TEST(PlaneFit, RecoversTheKeysWithoutNoise) {
    std::mt19937 random(5);
    for (PlaneModel model : {PlaneModel::Helmert, PlaneModel::Affine}) {
        const Truth t = RandomTruth(model, random);
        // Seven exact points over a 5 km square: the fit must reproduce the truth to rounding.
        const PlaneFitRequest request = RandomRequest(model, t, 7, 5000, 0, random);
        const PlaneFit fit = FitPlane(request);
        ASSERT_EQ(fit.Problem, "");
        EXPECT_NEAR(fit.Keys.A11, static_cast<double>(t.a11), 1e-12);
        EXPECT_NEAR(fit.Keys.A12, static_cast<double>(t.a12), 1e-12);
        EXPECT_NEAR(fit.Keys.A21, static_cast<double>(t.a21), 1e-12);
        EXPECT_NEAR(fit.Keys.A22, static_cast<double>(t.a22), 1e-12);
        // The shift at zero is extrapolated from points millions of metres away. An error of 1e-12
        // in the matrix grows to about 5.5e6 × 1e-12 ≈ 5.5e-6 m, hence the looser 1e-5.
        const auto zero = ShiftAtZero(fit.Keys);
        EXPECT_NEAR(zero[0], static_cast<double>(t.tx), 1e-5);
        EXPECT_NEAR(zero[1], static_cast<double>(t.ty), 1e-5);
        EXPECT_LT(fit.Summary.Rms, 1e-6);
        if (model == PlaneModel::Helmert) {
            const double theta = std::atan2(static_cast<double>(t.a21), static_cast<double>(t.a11));
            // Values[2] is expected in arc seconds (648000/π per radian). Values[3] is expected as
            // scale minus one in parts per million, so k = 1.0005 gives 500.
            EXPECT_NEAR(fit.Values[2], theta * 648000 / std::numbers::pi, 1e-6);
            EXPECT_NEAR(
                fit.Values[3],
                (std::hypot(static_cast<double>(t.a11), static_cast<double>(t.a21)) - 1) * 1e6,
                1e-6);
        }
    }
}

TEST(PlaneFit, KeysWithinTheirDeviationsWithNoise) {
    std::mt19937 random(9);
    const Truth t = RandomTruth(PlaneModel::Helmert, random);
    int outside = 0;
    // Forty noisy fits of one fixed truth, each with 12 points. Over 40 trials the three-sigma
    // rate expects about 0.1 misses, so allowing 2 leaves room for chance.
    for (int trial = 0; trial < 40; ++trial) {
        const PlaneFitRequest request =
            RandomRequest(PlaneModel::Helmert, t, 12, 3000, 0.02, random);
        const PlaneFit fit = FitPlane(request);
        ASSERT_EQ(fit.Problem, "");
        const double theta = std::atan2(static_cast<double>(t.a21), static_cast<double>(t.a11));
        // The rotation estimate, in arc seconds, counts as outside when it misses the true angle
        // by more than three of its own reported standard deviations.
        if (std::fabs(fit.Values[2] - theta * 648000 / std::numbers::pi) > 3 * fit.Sigmas[2])
            ++outside;
    }
    EXPECT_LE(outside, 2);  // three sigma leave out 0.3 %
}

TEST(PlaneFit, RefusesWhatThePointsCannotDetermine) {
    const auto point = [](const char* name, double x, double y) {
        // Every point is only shifted by (+10, −5), with no rotation or scale. Only the layout of
        // the sources decides whether a fit is possible.
        return common::CommonPoint{name, x, y, 0, x + 10, y - 5, 0};
    };
    PlaneFitRequest one{{point("a", 6e6, 4e5)}, {}, PlaneModel::Helmert};
    // Two Helmert points 1 mm apart count as one place.
    PlaneFitRequest place{
        {point("a", 6e6, 4e5), point("b", 6e6 + 0.001, 4e5)}, {}, PlaneModel::Helmert};
    PlaneFitRequest two{{point("a", 6e6, 4e5), point("b", 6e6 + 100, 4e5)}, {}, PlaneModel::Affine};
    // Three sources on one line of slope 0.5 cannot fix an affine matrix.
    PlaneFitRequest line{
        {point("a", 6e6, 4e5), point("b", 6e6 + 100, 4e5 + 50), point("c", 6e6 + 300, 4e5 + 150)},
        {},
        PlaneModel::Affine};
    PlaneFitRequest unknown = line;
    // Excluding a name that no point has is refused, and the refusal text contains that name.
    unknown.Excluded = {"z"};
    struct Row {
        const char* name;
        // This is a reference: the Row temporaries in the braced list live until the loop ends,
        // and the requests they refer to outlive the loop.
        const PlaneFitRequest& request;
        const char* words;
    };
    for (const Row& row :
         {Row{"one point", one, "не меньше 2, а их 1"}, Row{"one place", place, "в одном месте"},
          Row{"two for affine", two, "не меньше 3, а их 2"},
          Row{"line for affine", line, "на одной прямой"},
          Row{"unknown exclusion", unknown, "точки \"z\" нет"}}) {
        SCOPED_TRACE(row.name);
        // Only a fragment of the text must appear. FitPlane is called a second time just to print
        // the whole text on failure.
        EXPECT_NE(FitPlane(row.request).Problem.find(row.words), std::string::npos)
            << FitPlane(row.request).Problem;
    }
    line.Model = PlaneModel::Helmert;  // a similarity is fixed by points on a line
    EXPECT_EQ(FitPlane(line).Problem, "");
}

TEST(PlaneKeysFile, RoundTripsEveryDigitAndRefusesBrokenFiles) {
    // The values have many significant digits. The EXPECT_EQ checks below need the text to carry
    // enough digits to give back exactly the same doubles.
    PlaneKeys keys{PlaneModel::Affine,
                   2678.6650749999999,
                   1976.4647125,
                   6102678.0692499997,
                   7401977.4639125001,
                   1.0000337465264704,
                   -0.00035144117426857567,
                   3.5e-4,
                   0.99999999};
    std::string problem;
    const auto read = ReadPlaneKeys(PlaneKeysText(keys), problem);
    ASSERT_TRUE(read.has_value()) << problem;
    EXPECT_EQ(read->Model, keys.Model);
    EXPECT_EQ(read->SourceX0, keys.SourceX0);
    EXPECT_EQ(read->TargetY0, keys.TargetY0);
    EXPECT_EQ(read->A12, keys.A12);
    EXPECT_EQ(read->A21, keys.A21);
    // A file without a matrix line, one with an unknown model and one with a comma as decimal
    // separator must all be refused.
    for (const char* text :
         {"model helmert\nsource-origin 1 2\ntarget-origin 3 4\n",
          "model other\nsource-origin 1 2\ntarget-origin 3 4\nmatrix 1 0 0 1\n",
          "model helmert\nsource-origin 1,5 2\ntarget-origin 3 4\nmatrix 1 0 0 1\n"}) {
        EXPECT_FALSE(ReadPlaneKeys(text, problem).has_value()) << text;
    }
}

TEST(PlaneKeysLines, ApplyTheKeysAndKeepNameHeightAndTail) {
    // The matrix is the identity, with source origin (100, 200) and target origin (6000100,
    // 7000200). A point maps to the target origin plus its offset, so (105.5, 190.25) →
    // (6000105.5, 7000190.25).
    const PlaneKeys keys{PlaneModel::Helmert, 100, 200, 6000100, 7000200, 1, 0, 0, 1};
    const common::LineFunction lines = PlaneKeysLines(keys, 3, 2);
    std::string out;
    ASSERT_TRUE(lines("Пт 1,105.5,190.25,12.345,code", out));
    // The name with its space and the trailing code pass through unchanged. The expected line
    // shows coordinates with 3 decimals and the height with 2, matching the arguments 3 and 2.
    EXPECT_EQ(out, "Пт 1,6000105.500,7000190.250,12.35,code");
    out.clear();
    // A non-numeric y is refused with its field counted from 1, where the name is field 1.
    EXPECT_FALSE(lines("Пт 1,105.5,x,12", out));
    EXPECT_EQ(out, "поле 3 (y) не число: \"x\"");
}

}  // namespace
}  // namespace gridwise
