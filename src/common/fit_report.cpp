/*
 * Formats a fit's numbers and residuals as aligned report lines and as a JSON array. ReportNumber
 * is the number formatter for every text line, and Padded and LeftPadded align columns by
 * characters rather than bytes, so Cyrillic headers and names line up. SummaryLines indexes
 * `residuals` with summary.Worst, so the summary must come from the same vector. It reads the
 * Beyond flags that SummarizeResiduals set.
 */
#include "common/fit_report.hpp"

#include <cmath>

#include "common/cli_args.hpp"
#include "common/text.hpp"

namespace common {

namespace {

constexpr int kResidualDecimals = 3;

// Right-aligns: spaces go before the text, e.g. "1.5" at width 16 gets 13. A text already as wide
// or wider comes back unchanged, never cut.
std::string Padded(std::string text, std::size_t width) {
    // Width in characters: count the UTF-8 lead bytes only.
    std::size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character, so "Точка" counts 5 characters, not its 10
    // bytes.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width) text.insert(0, width - characters, ' ');
    return text;
}

// Left-aligns by the same count: LeftPadded("Точка", 20) appends 15 spaces.
std::string LeftPadded(std::string text, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < width) text.append(width - characters, ' ');
    return text;
}

}  // namespace

std::string ReportNumber(double value, int decimals) {
    // Magnitudes of 1e9 and above print as "—", like NaN and infinities.
    if (!std::isfinite(value) || std::fabs(value) >= 1e9) return "—";
    std::string text = RoundedText(value, static_cast<std::uint8_t>(decimals), '.');
    // A residual that rounds to zero is zero, whatever its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    // A rounded text that ends with a bare decimal point loses it.
    if (text.back() == '.') text.pop_back();
    return text;
}

// The label takes 16 characters left-aligned and the value 16 right-aligned, so the "±" signs of
// consecutive lines line up; the sigma is not padded.
std::string ParameterLine(std::string_view label, double value, double sigma, int decimals) {
    return "  " + LeftPadded(std::string(label), 16) + Padded(ReportNumber(value, decimals), 16) +
           "  ± " + ReportNumber(sigma, decimals);
}

std::string PointCountLine(const std::vector<PointResidual>& residuals) {
    std::size_t used = 0;
    std::string excluded;
    for (const PointResidual& r : residuals) {
        if (r.Used) {
            ++used;
        } else {
            // Left-out points are named in their order in `residuals`.
            excluded += (excluded.empty() ? "" : ", ") + r.Name;
        }
    }
    return "Общих точек: " + std::to_string(residuals.size()) + ", в уравнивании " +
           std::to_string(used) +
           (excluded.empty() ? std::string() : " (исключены: " + excluded + ")");
}

std::vector<std::string> SummaryLines(const std::vector<PointResidual>& residuals,
                                      const ResidualSummary& summary, double sigma0) {
    std::vector<std::string> lines;
    lines.push_back("RMS (одна координата): " + ReportNumber(summary.Rms, kResidualDecimals) +
                    " м, СКО единицы веса σ0: " + ReportNumber(sigma0, kResidualDecimals) + " м");
    // Worst is empty when no point was used, and then the worst-point line is left out.
    if (summary.Worst) {
        const PointResidual& worst = residuals[*summary.Worst];
        lines.push_back("Худшая точка: " + worst.Name + " (" +
                        ReportNumber(ResidualLength(worst), kResidualDecimals) + " м)");
    }
    // The threshold shown is kBeyondRms times the RMS: an RMS of 0.012 m shows 0.036 m.
    std::string beyond = "Поправки больше 3 RMS (" +
                         ReportNumber(kBeyondRms * summary.Rms, kResidualDecimals) + " м): ";
    std::string names;
    for (const PointResidual& r : residuals) {
        if (!r.Beyond) continue;
        // Left-out points are listed too, since SummarizeResiduals marks them, but are tagged so
        // they are not mistaken for used ones.
        names += (names.empty() ? "" : ", ") + r.Name + (r.Used ? "" : " (исключена)");
    }
    lines.push_back(beyond + (names.empty() ? "нет" : names));
    return lines;
}

std::vector<std::string> ResidualTable(const std::vector<PointResidual>& residuals,
                                       int components) {
    std::vector<std::string> lines;
    // The name column is 20 characters wide and each number column 11; the up column appears only
    // for 3 components, matching the rows below.
    std::string header = LeftPadded("Точка", 20) + Padded("N (м)", 11) + Padded("E (м)", 11);
    if (components == 3) header += Padded("U (м)", 11);
    lines.push_back(header + Padded("|v| (м)", 11));
    for (const PointResidual& r : residuals) {
        std::string line = LeftPadded(r.Name, 20) +
                           Padded(ReportNumber(r.North, kResidualDecimals), 11) +
                           Padded(ReportNumber(r.East, kResidualDecimals), 11);
        if (components == 3) line += Padded(ReportNumber(r.Up, kResidualDecimals), 11);
        line += Padded(ReportNumber(ResidualLength(r), kResidualDecimals), 11);
        if (r.Beyond) line += "  > 3 RMS";
        if (!r.Used) line += "  исключена";
        lines.push_back(line);
    }
    return lines;
}

std::string ResidualsJson(const std::vector<PointResidual>& residuals, int components) {
    std::string json = "[";
    for (const PointResidual& r : residuals) {
        // Only the opening "[" has been written before the first object, so the separator goes
        // before every later one.
        if (json.size() > 1) json += ", ";
        json += "{\"name\": " + JsonString(r.Name) + ", \"north\": " + JsonNumber(r.North) +
                ", \"east\": " + JsonNumber(r.East);
        // With 2 components the "up" key is absent, not 0.
        if (components == 3) json += ", \"up\": " + JsonNumber(r.Up);
        json += ", \"length\": " + JsonNumber(ResidualLength(r)) +
                ", \"used\": " + (r.Used ? "true" : "false") +
                ", \"beyond_3rms\": " + (r.Beyond ? "true" : "false") + "}";
    }
    return json + "]";
}

}  // namespace common
