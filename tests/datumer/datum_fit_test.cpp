// The datum fit against sets it must recover: points over the country whose target coordinates
// GeographicLib's exact geocentric conversions and the coordinate-frame step written here make
// from a known set, with and without noise; an independent normal-equation solution of the same
// observations; and the configurations it must refuse.

#include <gtest/gtest.h>

#ifdef GW_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geocentric.hpp>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "datumer/geodesy/datum_fit.hpp"
#include "datumer/rules/fit_report.hpp"
#include "datumer/state.hpp"

namespace datumer {
namespace {

using Real = long double;
// 648000 is the number of arcseconds in π radians (180 · 3600), so multiplying arcseconds by this
// constant gives radians. For example, 1″ becomes about 4.848e-6 rad.
constexpr Real kRadPerSecond = std::numbers::pi_v<long double> / 648000;

struct Geodetic {
    double B, L, H;
};

// The step of the presets written as a matrix product: X2 = (1 + M)·R·X1 + D with
// R = [[1, WZ, -WY], [-WZ, 1, WX], [WY, -WX, 1]].
std::array<Real, 3> Apply(const FitValues& set, const std::array<Real, 3>& x) {
    // FitValues is read in the order DX, DY, DZ, WX, WY, WZ, M. The rotations are in arcseconds
    // and M is in parts per million, so M = 0.3 gives k = 1.0000003.
    const Real wx = set[3] * kRadPerSecond, wy = set[4] * kRadPerSecond,
               wz = set[5] * kRadPerSecond, k = 1 + set[6] * 1e-6L;
    // This is the linear small-angle matrix, with no sine or cosine. For the 127.9″ set below it
    // is not an exact rotation, so recovering that set to 1e-6 requires FitDatum to use this same
    // form.
    const Real r[3][3] = {{1, wz, -wy}, {-wz, 1, wx}, {wy, -wx, 1}};
    std::array<Real, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = k * (r[i][0] * x[0] + r[i][1] * x[1] + r[i][2] * x[2]) + set[i];
    return out;
}

struct Generated {
    DatumFitRequest request;
};

// Points on a grid over the country (or a small patch around 55.7, 37.6), transformed by `set`,
// with normal noise of `noise` metres added to each geocentric coordinate of the target.
DatumFitRequest Generate(const FitValues& set, const TELL& from, const TELL& to, double noise,
                         bool smallArea = false, unsigned seed = 7) {
    // GeographicLib::Geocentric takes the flattening, so the stored inverse flattening is inverted
    // here.
    const GeographicLib::Geocentric source(from.A, 1 / from.InvFlattening),
        target(to.A, 1 / to.InvFlattening);
    std::mt19937 random(seed);
    // std::normal_distribution needs a positive deviation, so 1.0 is used when there is no noise.
    // In that case no draw is ever taken, because of the check below.
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    DatumFitRequest request;
    request.Source = from;
    request.Target = to;
    int n = 0;
    // The 4 × 5 grid gives 20 points. Country-wide, latitudes run 43, 51.5, 60, 68.5 and
    // longitudes 28 to 160 in steps of 33. The small patch spans only 0.03° by 0.06°. Heights
    // cycle through 0, 150, 300 and 450 m.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            const double B = smallArea ? 55.7 + 0.01 * i : 43.0 + 8.5 * i;
            const double L = smallArea ? 37.6 + 0.015 * j : 28.0 + 33.0 * j;
            const double H = 150.0 * ((i + j) % 4);
            double X, Y, Z;
            // Each point goes from geodetic to geocentric on the source ellipsoid, through the
            // transform, then gets optional noise, and comes back to geodetic on the target
            // ellipsoid. Only geodetic pairs reach the request.
            source.Forward(B, L, H, X, Y, Z);
            std::array<Real, 3> moved = Apply(set, {X, Y, Z});
            if (noise > 0)
                for (Real& c : moved) c += gauss(random);
            double B2, L2, H2;
            target.Reverse(static_cast<double>(moved[0]), static_cast<double>(moved[1]),
                           static_cast<double>(moved[2]), B2, L2, H2);
            // Names run P1..P20 in row-major order, so P7 is the point with i = 1, j = 1. The
            // bad-point test relies on this.
            request.Points.push_back({"P" + std::to_string(++n), B, L, H, B2, L2, H2});
        }
    }
    return request;
}

struct KnownSet {
    const char* name;
    FitValues values;
    int sourceEllipsoid, targetEllipsoid;
};

// These are the presets 1, 5, 7, 20 and 27, each with its own ellipsoid pair, plus one made-up set
// on ellipsoids 1 and 2. The values follow the FitValues order used by Apply.
std::vector<KnownSet> KnownSets() {
    const DatumerState state = MakeDatumerState();
    std::vector<KnownSet> sets;
    for (int preset : {1, 5, 7, 20, 27}) {
        const TCHSK& p = PresetAt(state, preset);
        sets.push_back(
            {"preset", {p.DX, p.DY, p.DZ, p.WX, p.WY, p.WZ, p.M}, p.SourceEll, p.TargetEll});
    }
    // Made up: large rotations and scale, far beyond any published set.
    sets.push_back({"large rotations", {-512.3, 307.8, 1200.5, 95.7, -84.4, 127.9, 36.5}, 1, 2});
    return sets;
}

// Without noise, 20 points give 60 equations for 7 unknowns, so the redundancy is 53. Every value
// must come back to 1e-6, with an RMS residual below 1e-6.
TEST(DatumFit, RecoversKnownSetsWithoutNoise) {
    const DatumerState state = MakeDatumerState();
    for (const KnownSet& set : KnownSets()) {
        // All presets share the name "preset", so DX is added to tell the traces apart.
        SCOPED_TRACE(set.name + std::string(" ") + std::to_string(set.values[0]));
        const DatumFitRequest request =
            Generate(set.values, EllipsoidAt(state, set.sourceEllipsoid),
                     EllipsoidAt(state, set.targetEllipsoid), 0.0);
        const DatumFit fit = FitDatum(request);
        ASSERT_EQ(fit.Problem, "");
        for (int i = 0; i < kFitValueCount; ++i) {
            EXPECT_NEAR(fit.Values[i], set.values[i], 1e-6) << FitValueLabel(i);
        }
        EXPECT_LT(fit.Summary.Rms, 1e-6);
        EXPECT_EQ(fit.Redundancy, 3 * 20 - 7);
    }
}

// With 5 cm of noise per coordinate, each value must lie within four of its own deviations of the
// truth. Three seeds vary the draws.
TEST(DatumFit, RecoversKnownSetsWithinTheirDeviationsWithNoise) {
    const DatumerState state = MakeDatumerState();
    constexpr double kNoise = 0.05;
    for (const KnownSet& set : KnownSets()) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(set.name + std::string(" seed ") + std::to_string(seed));
            const DatumFitRequest request =
                Generate(set.values, EllipsoidAt(state, set.sourceEllipsoid),
                         EllipsoidAt(state, set.targetEllipsoid), kNoise, false, seed);
            const DatumFit fit = FitDatum(request);
            ASSERT_EQ(fit.Problem, "");
            for (int i = 0; i < kFitValueCount; ++i) {
                EXPECT_GT(fit.Sigmas[i], 0.0);
                EXPECT_LE(std::fabs(fit.Values[i] - set.values[i]), 4 * fit.Sigmas[i])
                    << FitValueLabel(i);
            }
            // The a-posteriori unit deviation should reproduce the noise that was put in: 0.05 ±
            // 0.02 m.
            EXPECT_NEAR(fit.Sigma0, kNoise, 0.4 * kNoise);
        }
    }
}

// The normal equations of the uncentred unknowns D, M and the rotations times (1 + M), solved by
// Gauss-Jordan elimination: a second solution of the same observations written another way.
struct NormalSolution {
    // These are in the FitValues order and units: metres, arcseconds, and parts per million.
    FitValues values;
    // These are the deviations of the values, in the same order and units.
    FitValues sigmas;
};

// Both sides are taken back to geocentric, and each point gives three rows [A | X2 − X]. The
// unknowns are u = (DX, DY, DZ, m·s, k·WX·s, k·WY·s, k·WZ·s), with rotations in radians and s =
// kScale. Because X2 − X = D + m·X + k·(rotation terms) exactly, the system is linear and needs no
// iteration.
NormalSolution SolveNormalEquations(const DatumFitRequest& request) {
    const GeographicLib::Geocentric source(request.Source.A, 1 / request.Source.InvFlattening),
        target(request.Target.A, 1 / request.Target.InvFlattening);
    // Dividing coordinates by about an Earth radius puts the scale and rotation columns near 1,
    // the same order as the unit shift columns. This keeps the normal matrix well conditioned.
    constexpr Real kScale = 6.4e6L;  // the scale and rotation columns in Earth radii
    // n is the augmented normal matrix [AᵀA | Aᵀl], with seven rows and the right-hand side in
    // column 7.
    Real n[7][8] = {};
    Real squares = 0, count = 0;
    std::vector<std::array<Real, 8>> rows;
    for (const common::CommonPoint& p : request.Points) {
        double X, Y, Z, X2, Y2, Z2;
        source.Forward(p.First1, p.Second1, p.Height1, X, Y, Z);
        target.Forward(p.First2, p.Second2, p.Height2, X2, Y2, Z2);
        const Real x = X / kScale, y = Y / kScale, z = Z / kScale;
        rows.push_back({1, 0, 0, x, 0, -z, y, Real(X2) - X});
        rows.push_back({0, 1, 0, y, z, 0, -x, Real(Y2) - Y});
        rows.push_back({0, 0, 1, z, -y, x, 0, Real(Z2) - Z});
    }
    for (const auto& row : rows)
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 8; ++j) n[i][j] += row[i] * row[j];
    // Gauss-Jordan with the inverse alongside.
    Real a[7][15] = {};
    // a is laid out as [N | Aᵀl | I]. After elimination, columns 0–6 hold the identity, column 7
    // holds the solution, and columns 8–14 hold N⁻¹ for the deviations.
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 8; ++j) a[i][j] = n[i][j];
        a[i][8 + i] = 1;
    }
    for (int c = 0; c < 7; ++c) {
        // Partial pivoting takes the largest magnitude in column c among rows c..6, then swaps it
        // up.
        int pivot = c;
        for (int r = c + 1; r < 7; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        for (int j = 0; j < 15; ++j) std::swap(a[c][j], a[pivot][j]);
        const Real d = a[c][c];
        for (int j = 0; j < 15; ++j) a[c][j] /= d;
        // Every other row is cleared, not only those below, so no back-substitution is needed.
        for (int r = 0; r < 7; ++r) {
            if (r == c) continue;
            const Real f = a[r][c];
            for (int j = 0; j < 15; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Real u[7];
    for (int i = 0; i < 7; ++i) u[i] = a[i][7];
    for (const auto& row : rows) {
        // v = A·u − l is the residual of each observation row.
        Real v = -row[7];
        for (int i = 0; i < 7; ++i) v += row[i] * u[i];
        squares += v * v;
        ++count;
    }
    // This divides by the redundancy: with 20 points it is 60 − 7 = 53.
    const Real sigma0Squared = squares / (count - 7);
    // u[3] is m·kScale, so dividing gives the scale m, and k = 1 + m undoes the rotation products.
    const Real m = u[3] / kScale, k = 1 + m;
    NormalSolution s;
    for (int i = 0; i < 3; ++i) {
        s.values[i] = static_cast<double>(u[i]);
        // The deviation of each shift is σ0 times the square root of the matching diagonal element
        // of N⁻¹.
        s.sigmas[i] = static_cast<double>(std::sqrt(sigma0Squared * a[i][8 + i]));
        // u[4 + i] / kScale is k·W in radians. Dividing by k gives W, then by kRadPerSecond gives
        // arcseconds.
        s.values[3 + i] = static_cast<double>(u[4 + i] / kScale / k / kRadPerSecond);
        // To first order the rotation's deviation is that of rotation times scale.
        s.sigmas[3 + i] = static_cast<double>(std::sqrt(sigma0Squared * a[4 + i][12 + i]) / kScale /
                                              kRadPerSecond);
    }
    s.values[6] = static_cast<double>(m * 1e6L);
    // a[3][11] is the diagonal element of N⁻¹ for the scale unknown, rescaled from Earth radii to
    // parts per million.
    s.sigmas[6] = static_cast<double>(std::sqrt(sigma0Squared * a[3][11]) / kScale * 1e6L);
    return s;
}

// The same noisy observations are solved twice, by FitDatum and by the normal equations above.
// Both the values and the deviations must agree.
TEST(DatumFit, AgreesWithTheNormalEquationsOfTheSameObservations) {
    const DatumerState state = MakeDatumerState();
    for (bool small : {false, true}) {
        for (unsigned seed : {11u, 12u}) {
            SCOPED_TRACE(std::string(small ? "small area" : "country") + " seed " +
                         std::to_string(seed));
            const DatumFitRequest request =
                Generate({24, -130, -82, 0.1, -0.4, -0.7, 0.3}, EllipsoidAt(state, 1),
                         EllipsoidAt(state, 2), 0.03, small, seed);
            const DatumFit fit = FitDatum(request);
            ASSERT_EQ(fit.Problem, "");
            const NormalSolution normal = SolveNormalEquations(request);
            for (int i = 0; i < kFitValueCount; ++i) {
                // On the small patch, shifts and rotations are nearly interchangeable and values
                // swing by many metres, so agreement is required only to 1e-4 of each deviation.
                // Country-wide, 1e-6 absolute is required.
                const double tolerance = small ? 1e-4 * std::fabs(normal.sigmas[i]) : 1e-6;
                EXPECT_NEAR(fit.Values[i], normal.values[i], tolerance) << FitValueLabel(i);
                EXPECT_NEAR(fit.Sigmas[i], normal.sigmas[i], 1e-3 * normal.sigmas[i])
                    << FitValueLabel(i);
            }
        }
    }
}

// A pure shift between ellipsoids 1 and 3 is fitted with three parameters. The rotations and scale
// must come back as exactly zero, and the redundancy is 60 − 3 = 57.
TEST(DatumFit, ThreeShiftsAreTheMeanGeocentricDifference) {
    const DatumerState state = MakeDatumerState();
    const DatumFitRequest shifted =
        Generate({25, -141, -80, 0, 0, 0, 0}, EllipsoidAt(state, 1), EllipsoidAt(state, 3), 0.0);
    DatumFitRequest request = shifted;
    request.Parameters = 3;
    DatumFit fit = FitDatum(request);
    ASSERT_EQ(fit.Problem, "");
    EXPECT_NEAR(fit.Values[0], 25, 1e-6);
    EXPECT_NEAR(fit.Values[1], -141, 1e-6);
    EXPECT_NEAR(fit.Values[2], -80, 1e-6);
    for (int i = 3; i < kFitValueCount; ++i) EXPECT_EQ(fit.Values[i], 0.0);
    EXPECT_EQ(fit.Redundancy, 3 * 20 - 3);
    // One point is enough for three shifts, with nothing left to tell their deviations.
    request.Points.resize(1);
    fit = FitDatum(request);
    ASSERT_EQ(fit.Problem, "");
    EXPECT_NEAR(fit.Values[0], 25, 1e-6);
    EXPECT_TRUE(std::isnan(fit.Sigmas[0]));
    EXPECT_EQ(fit.Redundancy, 0);
}

// Ten points on the small patch are used, and one degree of latitude is about 111 km. The worst
// residual must be P7 at index 6, and it is the only one flagged Beyond. Once excluded by name, it
// stays listed with Used false and its four metres shown.
TEST(DatumFit, MarksABadPointAndRefitsWithoutIt) {
    const DatumerState state = MakeDatumerState();
    const FitValues set = {23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12};
    DatumFitRequest request =
        Generate(set, EllipsoidAt(state, 1), EllipsoidAt(state, 2), 0.02, true);
    request.Points.resize(10);
    request.Points[6].First2 += 4.0 / 111000;  // four metres north
    DatumFit fit = FitDatum(request);
    ASSERT_EQ(fit.Problem, "");
    ASSERT_TRUE(fit.Summary.Worst.has_value());
    EXPECT_EQ(fit.Residuals[*fit.Summary.Worst].Name, "P7");
    EXPECT_TRUE(fit.Residuals[6].Beyond);
    EXPECT_EQ(fit.Summary.BeyondCount, 1u);
    request.Excluded = {"P7"};
    fit = FitDatum(request);
    ASSERT_EQ(fit.Problem, "");
    EXPECT_FALSE(fit.Residuals[6].Used);
    EXPECT_TRUE(fit.Residuals[6].Beyond);  // still shown, with its four metres
    // After the refit, the 4 m northward offset appears as a residual of about −4 m. The remaining
    // points fit to the 2 cm noise level.
    EXPECT_NEAR(fit.Residuals[6].North, -4.0, 0.2);
    EXPECT_LT(fit.Summary.Rms, 0.03);
    EXPECT_EQ(fit.Summary.BeyondCount, 0u);
}

// On a 0.03° by 0.06° patch, the shift–rotation correlation must exceed kInseparableCorrelation,
// and the report must carry the line saying so. The same set over the country must fall below it.
TEST(DatumFit, SaysThatASmallAreaCannotSeparateShiftsFromRotations) {
    const DatumerState state = MakeDatumerState();
    const DatumFitRequest request =
        Generate({23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12}, EllipsoidAt(state, 1),
                 EllipsoidAt(state, 2), 0.02, true);
    const DatumFit fit = FitDatum(request);
    ASSERT_EQ(fit.Problem, "");
    EXPECT_GT(fit.ShiftRotationCorrelation, kInseparableCorrelation);
    std::string report;
    for (const std::string& line : FitReportLines(request, fit)) report += line + "\n";
    EXPECT_NE(report.find("Корреляция сдвигов с поворотами"), std::string::npos) << report;
    // Country-wide points separate them.
    const DatumFit wide = FitDatum(Generate({23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12},
                                            EllipsoidAt(state, 1), EllipsoidAt(state, 2), 0.02));
    EXPECT_LT(wide.ShiftRotationCorrelation, kInseparableCorrelation);
}

// Every case must set Problem with the given words and leave no residuals.
TEST(DatumFit, RefusesWhatThePointsCannotDetermine) {
    const DatumerState state = MakeDatumerState();
    const TELL& from = EllipsoidAt(state, 1);
    const TELL& to = EllipsoidAt(state, 2);
    const DatumFitRequest base =
        Generate({23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12}, from, to, 0.0);
    // Points on one geocentric line, and all in one place.
    const GeographicLib::Geocentric source(from.A, 1 / from.InvFlattening);
    DatumFitRequest line = base, place = base;
    line.Points.resize(5);
    place.Points.resize(4);
    // The "line" source points are geocentric positions stepped by (1000, 700, −300) m, so all
    // five lie on one straight line through space. "place" copies point 0 four times.
    for (int i = 0; i < 5; ++i) {
        double B, L, H;
        source.Reverse(2800000.0 + 1000.0 * i, 2200000.0 + 700.0 * i, 5500000.0 - 300.0 * i, B, L,
                       H);
        line.Points[i].First1 = B, line.Points[i].Second1 = L, line.Points[i].Height1 = H;
        // The copies get distinct names, Q0..Q3, so the refusal comes from their sharing one
        // position.
        if (i < 4) place.Points[i] = base.Points[0], place.Points[i].Name = "Q" + std::to_string(i);
    }
    DatumFitRequest two = base, none = base, unknown = base, badRange = base;
    two.Points.resize(2);
    none.Points.clear();
    none.Parameters = 3;
    unknown.Excluded = {"нет такой"};
    badRange.Points[3].First2 = 95;
    // Three points minus the excluded P2 leave two, fewer than the three that seven parameters
    // require.
    DatumFitRequest excludedAll = base;
    excludedAll.Points.resize(3);
    excludedAll.Excluded = {"P2"};
    struct Row {
        const char* name;
        const DatumFitRequest& request;
        const char* words;
    };
    const Row rows[] = {
        {"two points for seven", two, "не меньше 3, а их 2"},
        {"no point for three", none, "не меньше 1, а их 0"},
        {"exclusion leaves two", excludedAll, "не меньше 3, а их 2"},
        {"one line", line, "на одной прямой"},
        {"one place", place, "в одном месте"},
        {"unknown exclusion", unknown, "точки \"нет такой\" нет среди общих точек"},
        {"latitude out of range", badRange, "широта 95 вне диапазона -90..90"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DatumFit fit = FitDatum(row.request);
        EXPECT_NE(fit.Problem.find(row.words), std::string::npos) << fit.Problem;
        EXPECT_TRUE(fit.Residuals.empty());
    }
    // Three shifts need no spread: the same place is fine for them.
    place.Parameters = 3;
    EXPECT_EQ(FitDatum(place).Problem, "");
}

}  // namespace
}  // namespace datumer
#endif
