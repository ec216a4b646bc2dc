/*
 * Builds the text lines of a datum fit report from a fit request and its result. The lines give
 * point counts, the model, the ellipsoid names, the point spread in kilometres, one line per
 * fitted parameter with its deviation, and the shared summary lines. Notes follow when there is no
 * redundancy, when shifts correlate with rotations, or when the preset check refuses the fitted
 * values. FitValueLabel and FitValueDecimals index the same seven values as fit.Values and
 * fit.Sigmas, with indices 0..2 for shifts, 3..5 for rotations and 6 for scale.
 */
#include "datumer/rules/fit_report.hpp"

#include <array>

#include "common/fit_report.hpp"
#include "datumer/rules/setup_rules.hpp"

namespace datumer {

namespace {

// Indexed by value index 0..kFitValueCount-1. FitValueLabel does no range check, so an index
// outside that range reads past the array.
constexpr std::array<std::string_view, kFitValueCount> kLabels = {
    "DX (м)", "DY (м)", "DZ (м)", "WX (секунды)", "WY (секунды)", "WZ (секунды)", "M (*0,000001)"};

// Divides metres by 1000 and passes 1 to ReportNumber as its second argument; 12345 m goes in as
// 12.345.
std::string Kilometres(double metres) {
    return common::ReportNumber(metres / 1000, 1);
}

}  // namespace

std::string_view FitValueLabel(int index) {
    return kLabels[static_cast<std::size_t>(index)];
}

// Shifts (0..2) get 4 decimals, rotations (3..5) get 5, and scale (6) gets 4.
int FitValueDecimals(int index) {
    return index < 3 ? 4 : index < 6 ? 5 : 4;
}

std::vector<std::string> FitReportLines(const DatumFitRequest& request, const DatumFit& fit) {
    std::vector<std::string> lines;
    lines.push_back(common::PointCountLine(fit.Residuals));
    lines.push_back(std::string(fit.Parameters == 7 ? "Семь параметров" : "Три сдвига") +
                    ", избыточных измерений: " + std::to_string(fit.Redundancy));
    lines.push_back("Эллипсоиды: " + request.Source.Name + " => " + request.Target.Name);
    lines.push_back("Разброс точек от центра по главным осям: " + Kilometres(fit.Spreads[0]) +
                    ", " + Kilometres(fit.Spreads[1]) + ", " + Kilometres(fit.Spreads[2]) + " км");
    lines.push_back("");
    lines.push_back("Параметры (СКО):");
    // With three shifts only indices 0..2 are printed, so fit.Values and fit.Sigmas must hold at
    // least that many entries.
    const int count = fit.Parameters == 7 ? kFitValueCount : 3;
    for (int i = 0; i < count; ++i) {
        lines.push_back(
            common::ParameterLine(FitValueLabel(i), fit.Values[static_cast<std::size_t>(i)],
                                  fit.Sigmas[static_cast<std::size_t>(i)], FitValueDecimals(i)));
    }
    if (fit.Parameters == 3) lines.push_back("  WX, WY, WZ, M = 0");
    lines.push_back("");
    for (std::string& line : common::SummaryLines(fit.Residuals, fit.Summary, fit.Sigma0))
        lines.push_back(std::move(line));
    // With zero redundancy the summary lines are still written, and this note explains why their
    // deviations are absent.
    if (fit.Redundancy == 0) {
        lines.push_back("Избыточных измерений нет: СКО не определяются, поправки равны нулю.");
    }
    // Only the seven-parameter model can have shift–rotation correlation, so the three-shift case
    // never gets this note even with a high value.
    if (fit.Parameters == 7 && fit.ShiftRotationCorrelation > kInseparableCorrelation) {
        lines.push_back("");
        lines.push_back("Корреляция сдвигов с поворотами и масштабом до " +
                        common::ReportNumber(fit.ShiftRotationCorrelation, 4) +
                        ": на малой площади сдвиг");
        lines.push_back(
            "не отличить от поворота вокруг центра Земли. Параметры верны только вместе");
        lines.push_back("и только в районе точек; каждый в отдельности смысла не имеет, отсюда их");
        lines.push_back("большие СКО. Если три сдвига дают поправки не хуже, берите три сдвига.");
    }
    // The fitted values are turned into a preset and checked against the request's two ellipsoids.
    // Any refusal text is appended, and the report itself is still produced.
    const TCHSK preset = FittedPreset(fit);
    if (const auto refusal = ValidatePresetValues(preset, request.Source, request.Target)) {
        lines.push_back("");
        lines.push_back("Вариант 13 не примет эти значения: " + std::string(*refusal));
    }
    return lines;
}

}  // namespace datumer
