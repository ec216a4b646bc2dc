/*
 * Runs the fit subcommand. Preset flags are applied to a fresh DatumerState first, and the
 * remaining arguments give the fit options and the point files. The points are read, and FitDatum
 * solves on the selected preset's ellipsoids. The selected preset's own parameters are then
 * applied to the same points to get a comparison RMS. The fitted values are copied into the user
 * preset with those ellipsoids before any output, because both writers print UserPresetFlags and
 * ProjPipeline from the state; exit codes are 0 on success, 1 when reading or fitting fails, and 2
 * for a bad call or bad values.
 */
#include "datumer/cli/fit_command.hpp"

#include <array>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "common/cli_args.hpp"
#include "common/cli_convert.hpp"
#include "common/fit_arguments.hpp"
#include "common/fit_report.hpp"
#include "common/line_reasons.hpp"
#include "datumer/cli/preset_flags.hpp"
#include "datumer/geodesy/datum_fit.hpp"
#include "datumer/geodesy/proj_pipeline.hpp"
#include "datumer/rules/fit_report.hpp"

namespace datumer::cli {

namespace {

// The whole list goes to ParsePresetFlags, so the values of these options pass through in rest
// untouched. Only the first, --parameters, is then given to ReadFitArguments as a value option,
// and its values arrive in options.Values.
constexpr std::array<std::string_view, 2> kValueOptions = {"--parameters", "--exclude"};

constexpr std::string_view kHelp =
    "datumer-cli fit [флаги варианта] [--parameters 7|3] [--exclude ИМЯ]... [--json]\n"
    "                ОБЩИЕ_ТОЧКИ | ИСХОДНЫЙ_СПИСОК ЦЕЛЕВОЙ_СПИСОК\n"
    "\n"
    "Параметры преобразования по общим точкам методом наименьших квадратов: семь параметров\n"
    "(DX, DY, DZ, WX, WY, WZ, M в соглашении вариантов: поворот системы координат, секунды,\n"
    "*0,000001) или три сдвига (--parameters 3), с СКО, поправками точек и флагами варианта 13.\n"
    "\n"
    "  ОБЩИЕ_ТОЧКИ      файл строк имя,B1,L1,H1,B2,L2,H2 (градусы, метры; # - комментарий)\n"
    "  ИСХОДНЫЙ_СПИСОК ЦЕЛЕВОЙ_СПИСОК\n"
    "                   два списка точек имя,B,L,H, точки сопоставляются по имени\n"
    "  --preset N       эллипсоиды варианта N (по умолчанию 1); с --preset 13 эллипсоиды\n"
    "                   задаются флагами --src-a --src-inv-f --dst-a --dst-inv-f; в отчёт\n"
    "                   входит RMS поправок с параметрами самого варианта\n"
    "  --parameters 7|3 семь параметров (по умолчанию, не меньше 3 точек) или три сдвига\n"
    "                   (не меньше 1 точки)\n"
    "  --exclude ИМЯ    не учитывать точку (можно повторять и перечислять через запятую);\n"
    "                   её поправка всё равно показывается\n"
    "  --json           всё одним объектом JSON\n"
    "\n"
    "Высоты H1, H2 - над эллипсоидами систем. Поправка - пересчитанная исходная точка минус\n"
    "заданная целевая, на север, восток и вверх в метрах; RMS - средняя квадратическая\n"
    "поправка одной координаты; точки, у которых поправка хотя бы одной координаты больше\n"
    "3 RMS, отмечены.\n";

// Writes the seven values as one object, with keys DX through M in index order; both the fitted
// values and their sigmas use it. The ", " separator goes before every key except the first.
std::string JsonValues(const FitValues& values) {
    static constexpr std::array<std::string_view, kFitValueCount> kKeys = {"DX", "DY", "DZ", "WX",
                                                                           "WY", "WZ", "M"};
    std::string json = "{";
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        json +=
            (i ? ", \"" : "\"") + std::string(kKeys[i]) + "\": " + common::JsonNumber(values[i]);
    }
    return json + "}";
}

std::string JsonEllipsoid(const TELL& e) {
    return "{\"name\": " + common::JsonString(e.Name) + ", \"a\": " + common::JsonNumber(e.A) +
           ", \"inv_f\": " + common::JsonNumber(e.InvFlattening) + "}";
}

// Builds the correlation matrix as an array of row arrays, and the names beyond 3 RMS and the
// report lines as string arrays, then writes one object on a single line.
void WriteJson(const DatumFitRequest& request, const DatumFit& fit, const DatumerState& state,
               const common::ResidualSummary& presetSummary, std::ostream& out) {
    std::string correlations = "[";
    for (std::size_t i = 0; i < fit.Correlations.size(); ++i) {
        correlations += i ? ", [" : "[";
        for (std::size_t k = 0; k < fit.Correlations[i].size(); ++k)
            correlations += (k ? ", " : "") + common::JsonNumber(fit.Correlations[i][k]);
        correlations += "]";
    }
    correlations += "]";
    std::string beyond = "[";
    for (const common::PointResidual& r : fit.Residuals)
        if (r.Beyond) beyond += (beyond.size() > 1 ? ", " : "") + common::JsonString(r.Name);
    beyond += "]";
    std::string notes = "[";
    for (const std::string& line : FitReportLines(request, fit))
        notes += (notes.size() > 1 ? ", " : "") + common::JsonString(line);
    notes += "]";
    // Worst is an optional index into Residuals; when it is empty, the key is written as JSON
    // null.
    const auto worst = fit.Summary.Worst;
    out << "{\"ok\": true, \"parameters\": " << fit.Parameters
        << ", \"values\": " << JsonValues(fit.Values) << ", \"sigmas\": " << JsonValues(fit.Sigmas)
        << ", \"correlations\": " << correlations
        << ", \"shift_rotation_correlation\": " << common::JsonNumber(fit.ShiftRotationCorrelation)
        << ", \"redundancy\": " << fit.Redundancy
        << ", \"sigma0\": " << common::JsonNumber(fit.Sigma0)
        << ", \"rms\": " << common::JsonNumber(fit.Summary.Rms)
        << ", \"worst\": " << (worst ? common::JsonString(fit.Residuals[*worst].Name) : "null")
        << ", \"beyond_3rms\": " << beyond << ", \"spreads\": ["
        << common::JsonNumber(fit.Spreads[0]) << ", " << common::JsonNumber(fit.Spreads[1]) << ", "
        << common::JsonNumber(fit.Spreads[2])
        << "], \"condition\": " << common::JsonNumber(fit.Condition)
        << ", \"source_ellipsoid\": " << JsonEllipsoid(request.Source)
        << ", \"target_ellipsoid\": " << JsonEllipsoid(request.Target)
        << ", \"preset\": " << state.SelectedPreset
        << ", \"preset_rms\": " << common::JsonNumber(presetSummary.Rms)
        << ", \"residuals\": " << common::ResidualsJson(fit.Residuals, 3)
        << ", \"preset_flags\": " << common::JsonString(UserPresetFlags(state))
        << ", \"proj_pipeline\": " << common::JsonString(ProjPipeline(state, kUserPreset))
        << ", \"report\": " << notes << "}\n";
}

void WriteText(const DatumFitRequest& request, const DatumFit& fit, const DatumerState& state,
               const common::ResidualSummary& presetSummary, std::ostream& out) {
    for (const std::string& line : FitReportLines(request, fit)) out << line << '\n';
    out << "С параметрами варианта " << state.SelectedPreset << ": RMS "
        << common::ReportNumber(presetSummary.Rms, 3) << " м\n\n"
        << "Поправки (пересчитанная минус заданная):\n";
    for (const std::string& line : common::ResidualTable(fit.Residuals, 3)) out << line << '\n';
    out << "\nФлаги варианта 13:\n  " << UserPresetFlags(state) << "\n"
        << "Конвейер PROJ (cct, долгота первой):\n  " << ProjPipeline(state, kUserPreset) << '\n';
}

}  // namespace

int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // Help is answered before any parsing, so it exits 0 without reading files or checking the
    // other arguments.
    if (common::FitHelpAsked(args)) {
        out << kHelp << '\n'
            << common::PointHelpTail(
                   "  datumer-cli fit --preset 1 control.txt\n"
                   "  datumer-cli fit --exclude 7 --json sk42.txt wgs84.txt\n"
                   "  datumer-cli fit --preset 13 --src-a 6378245 --src-inv-f 298.3 "
                   "--dst-a 6378136 --dst-inv-f 298.257839303 --parameters 3 control.txt\n");
        return 0;
    }
    DatumerState state = MakeDatumerState();
    const PresetFlagsResult flags = ParsePresetFlags(args, state, kValueOptions);
    common::FitArguments options;
    // A preset-flag error is kept as the problem and ReadFitArguments is skipped, so only that
    // first message is reported.
    std::string problem =
        flags.ok ? common::ReadFitArguments(flags.rest, std::span(kValueOptions).first(1),
                                            "datumer-cli", options)
                 : flags.message;
    // Each --parameters value is checked and the last one decides the count. Any value other than
    // 7 or 3 replaces the problem, so the call fails with exit 2 even if a later value is valid.
    int parameters = 7;
    for (const auto& [name, value] : options.Values) {
        if (value != "7" && value != "3")
            problem = "Число параметров должно быть 7 или 3: " + value;
        parameters = value == "3" ? 3 : 7;
    }
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    // Reads one common-points file or two lists matched by name; a read problem is kept in
    // points.Problem and reported below with exit 1.
    const common::CommonPointsRead points =
        common::ReadFitPoints(options.Files, {common::kLatitudeName, common::kLongitudeName});
    // The fit uses the selected preset's source and target ellipsoids; with --preset 13 these are
    // the ones set by the ellipsoid flags.
    const TCHSK& chosen = PresetAt(state, state.SelectedPreset);
    DatumFitRequest request{points.Points, options.Excluded, parameters,
                            EllipsoidAt(state, chosen.SourceEll),
                            EllipsoidAt(state, chosen.TargetEll)};
    DatumFit fit;
    // FitDatum runs only on points that were read without a problem; otherwise fit stays
    // default-built and the read problem is the one reported.
    if (points.Problem.empty()) fit = FitDatum(request);
    problem = points.Problem.empty() ? fit.Problem : points.Problem;
    if (!problem.empty()) {
        err << "Параметры не определены: " << problem << '\n';
        // With --json the failure is also written to out as an ok:false object, so a script
        // reading stdout still gets JSON.
        if (options.Json)
            out << "{\"ok\": false, \"error\": " << common::JsonString(problem) << "}\n";
        return 1;
    }
    // Residuals of the selected preset's own parameters on the same points and ellipsoids,
    // summarised for the preset_rms value shown beside the fit's RMS.
    std::vector<common::PointResidual> presetResiduals =
        ResidualsWith(request, BuildDatumParams(state, state.SelectedPreset));
    const common::ResidualSummary presetSummary = common::SummarizeResiduals(presetResiduals, 3);
    // The result becomes the user preset, on the chosen preset's ellipsoids.
    state.DatumEllipsoids[kUserSourceEllipsoid - 1] = request.Source;
    state.DatumEllipsoids[kUserTargetEllipsoid - 1] = request.Target;
    // Only the seven parameters are copied from FittedPreset; the user preset keeps its own names
    // and ellipsoid numbers.
    TCHSK& user = PresetAt(state, kUserPreset);
    const TCHSK fitted = FittedPreset(fit);
    user.DX = fitted.DX, user.DY = fitted.DY, user.DZ = fitted.DZ;
    user.WX = fitted.WX, user.WY = fitted.WY, user.WZ = fitted.WZ, user.M = fitted.M;
    // Output comes after the user preset is updated, since UserPresetFlags and ProjPipeline for
    // kUserPreset read the fitted values from state.
    if (options.Json) {
        WriteJson(request, fit, state, presetSummary, out);
    } else {
        WriteText(request, fit, state, presetSummary, out);
    }
    return 0;
}

}  // namespace datumer::cli
