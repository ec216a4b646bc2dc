#pragma once
// Plane keys between two plane systems (a local system against SK-42 Gauss-Krueger, or any two)
// fitted by least squares to common points: the four-parameter Helmert transformation (two
// shifts, a rotation, a scale) or the six-parameter affine one, with deviations and residuals.
//
// The keys are kept about the centroid of the fit's points, where they are best determined and
// keep their digits: x2 = X0 + A11·(x1 - x0) + A12·(y1 - y0), y2 = Y0 + A21·(x1 - x0) +
// A22·(y1 - y0). For Helmert A11 = A22 = k·cos θ, A21 = -A12 = k·sin θ: θ turns north towards
// east (clockwise, as a directional angle), k = 1 + m. Both models are linear, so one QR solve
// is exact.

#include <array>
#include <string>
#include <vector>

#include "common/common_points.hpp"
#include "common/fit_residuals.hpp"

namespace gridwise {

enum class PlaneModel { Helmert, Affine };

struct PlaneKeys {
    PlaneModel Model = PlaneModel::Helmert;
    double SourceX0 = 0.0, SourceY0 = 0.0;  // the origin in the source system, m
    double TargetX0 = 0.0, TargetY0 = 0.0;  // where the origin goes, m
    double A11 = 1.0, A12 = 0.0, A21 = 0.0, A22 = 1.0;
};

struct PlanePoint {
    double x = 0.0, y = 0.0;
};

PlanePoint ApplyPlaneKeys(const PlaneKeys& keys, double x, double y);

struct PlaneFitRequest {
    std::vector<common::CommonPoint> Points;  // x1, y1, H1, x2, y2, H2; heights are not used
    std::vector<std::string> Excluded;
    PlaneModel Model = PlaneModel::Helmert;
};

// The reported values: Helmert the shift of the centroid (x, y, m), the rotation (seconds) and
// the scale difference (ppm); affine the shift of the centroid and A11, A12, A21, A22.
inline constexpr int kMaxPlaneValues = 6;

struct PlaneFit {
    std::string Problem;  // empty when fitted
    PlaneModel Model = PlaneModel::Helmert;
    PlaneKeys Keys;
    int ValueCount = 4;
    std::array<double, kMaxPlaneValues> Values{};
    std::array<double, kMaxPlaneValues> Sigmas{};  // NaN without redundancy
    int Redundancy = 0;
    double Sigma0 = 0.0;
    double Condition = 0.0;
    std::array<double, 3> Spreads{};
    std::vector<common::PointResidual> Residuals;  // north = x, east = y; every point in order
    common::ResidualSummary Summary;
};

PlaneFit FitPlane(const PlaneFitRequest& request);

// The label of reported value i ("Сдвиг x (м)", "Поворот (секунды)", "A11", ...).
std::string PlaneValueLabel(PlaneModel model, int index);
int PlaneValueDecimals(PlaneModel model, int index);

// The classic form about the origin 0: x2 = tx + A11·x1 + A12·y1, y2 = ty + A21·x1 + A22·y1.
std::array<double, 2> ShiftAtZero(const PlaneKeys& keys);

}  // namespace gridwise
