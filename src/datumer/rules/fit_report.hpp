#pragma once
// The report of a datum fit in the program's words, shared by datumer-cli and the set-up
// screen's fit dialog: the parameters with their deviations, the residual summary, and the notes
// that tell the user what the numbers mean (shifts and rotations not separated over a small
// area, values that the user preset would not accept).

#include <string>
#include <vector>

#include "datumer/geodesy/datum_fit.hpp"

namespace datumer {

// Correlations above this make the report say that shifts and rotations are not separated.
inline constexpr double kInseparableCorrelation = 0.99;

// The labels of the seven values, as the set-up screen's groups name them.
std::string_view FitValueLabel(int index);
// Decimals of the values in the report: 0.1 mm, 1e-5", 1e-4 ppm.
int FitValueDecimals(int index);

// The head of the report: counts, spread, the parameter lines, the summary lines and the notes.
std::vector<std::string> FitReportLines(const DatumFitRequest& request, const DatumFit& fit);

}  // namespace datumer
