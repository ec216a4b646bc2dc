#pragma once
// The parts of a fit's report that both programs write alike: a parameter line with its standard
// deviation, the RMS with the worst point and the points beyond 3 RMS, and the table of every
// point's residuals. Numbers are written with "." (locale-free); a value not determined is "—".

#include <string>
#include <string_view>
#include <vector>

#include "common/fit_residuals.hpp"

namespace common {

// "  DX (м)            23.9212    ± 0.0123"
std::string ParameterLine(std::string_view label, double value, double sigma, int decimals);

// The number, or "—" when it is not finite.
std::string ReportNumber(double value, int decimals);

// "Общих точек: 10, в уравнивании 9 (исключены: P7)".
std::string PointCountLine(const std::vector<PointResidual>& residuals);

// "RMS ...", "Худшая точка ...", "Больше 3 RMS ...": the summary lines.
std::vector<std::string> SummaryLines(const std::vector<PointResidual>& residuals,
                                      const ResidualSummary& summary, double sigma0);

// The header and one line per point; `components` 3 adds the up column.
std::vector<std::string> ResidualTable(const std::vector<PointResidual>& residuals, int components);

// A JSON array of the residuals: name, north, east (and up), length, used, beyond.
std::string ResidualsJson(const std::vector<PointResidual>& residuals, int components);

}  // namespace common
