/*
 * Fits plane keys between two plane systems from common points and reports them as text or JSON,
 * optionally writing a keys file that convert --format plane-keys reads. RunFitCommand first reads
 * the shared fit arguments, then the model and keys file name with ReadModel, then the points. It
 * calls FitPlane only when the points were read. The keys file is written before any report, so a
 * failure to write it ends the run with exit code 1 and prints no report. Usage problems exit with
 * 2; problems with the points, the fit or the file exit with 1.
 */
#include "gridwise/cli/fit_command.hpp"

#include <array>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

#include "common/cli_args.hpp"
#include "common/file_access.hpp"
#include "common/fit_arguments.hpp"
#include "common/fit_report.hpp"
#include "common/line_reasons.hpp"
#include "gridwise/files/plane_keys.hpp"

namespace gridwise::cli {

namespace {

constexpr std::string_view kHelp =
    "gridwise-cli fit [--model helmert|affine] [--exclude ИМЯ]... [--keys ФАЙЛ] [--json]\n"
    "                 ОБЩИЕ_ТОЧКИ | ИСХОДНЫЙ_СПИСОК ЦЕЛЕВОЙ_СПИСОК\n"
    "\n"
    "Ключи перехода между двумя плоскими системами (местная система и СК-42 Гаусса-Крюгера\n"
    "или любые две) по общим точкам методом наименьших квадратов: преобразование Гельмерта\n"
    "(два сдвига, поворот, масштаб; не меньше 2 точек) или аффинное (шесть параметров; не\n"
    "меньше 3 точек не на одной прямой), с СКО, поправками точек и файлом ключей.\n"
    "\n"
    "  ОБЩИЕ_ТОЧКИ      файл строк имя,x1,y1,H1,x2,y2,H2 (метры; высоты не учитываются)\n"
    "  ИСХОДНЫЙ_СПИСОК ЦЕЛЕВОЙ_СПИСОК\n"
    "                   два списка точек имя,x,y,H, точки сопоставляются по имени\n"
    "  --model helmert|affine  преобразование (по умолчанию helmert)\n"
    "  --exclude ИМЯ    не учитывать точку (можно повторять и перечислять через запятую)\n"
    "  --keys ФАЙЛ      записать ключи в новый файл для\n"
    "                   gridwise-cli convert --format plane-keys --keys ФАЙЛ\n"
    "  --json           всё одним объектом JSON\n"
    "\n"
    "Поворот - от оси x к оси y (по часовой стрелке, как дирекционный угол). Поправка -\n"
    "пересчитанная исходная точка минус заданная целевая по x (N) и y (E), метры; RMS -\n"
    "средняя квадратическая поправка одной координаты; точки, у которых поправка больше\n"
    "3 RMS, отмечены.\n";

// The options of this command that take a value, handed to ReadFitArguments, which fills the
// Values that ReadModel reads.
constexpr std::array<std::string_view, 2> kValueOptions = {"--model", "--keys"};

// The model and the keys file from the command's own options; the problem or empty.
std::string ReadModel(const common::FitArguments& arguments, PlaneModel& model, std::string& keys) {
    for (const auto& [name, value] : arguments.Values) {
        if (name == "--keys") {
            keys = value;
        } else if (value == "helmert" || value == "affine") {
            model = value == "affine" ? PlaneModel::Affine : PlaneModel::Helmert;
        } else {
            return "Преобразование должно быть helmert или affine: " + value;
        }
    }
    return {};
}

// The heading part of the text report: the point count, the model with its redundancy, and the
// source centre to 3 decimals. Then one line per fitted parameter with its sigma, using the
// model's decimals, followed by the summary lines.
std::vector<std::string> ReportLines(const PlaneFit& fit) {
    std::vector<std::string> lines;
    lines.push_back(common::PointCountLine(fit.Residuals));
    lines.push_back(std::string(fit.Model == PlaneModel::Helmert ? "Преобразование Гельмерта"
                                                                 : "Аффинное преобразование") +
                    ", избыточных измерений: " + std::to_string(fit.Redundancy));
    lines.push_back("Центр (исходная система): x " + common::ReportNumber(fit.Keys.SourceX0, 3) +
                    ", y " + common::ReportNumber(fit.Keys.SourceY0, 3));
    lines.push_back("");
    lines.push_back("Параметры (СКО):");
    for (int i = 0; i < fit.ValueCount; ++i) {
        lines.push_back(common::ParameterLine(
            PlaneValueLabel(fit.Model, i), fit.Values[static_cast<std::size_t>(i)],
            fit.Sigmas[static_cast<std::size_t>(i)], PlaneValueDecimals(fit.Model, i)));
    }
    lines.push_back("");
    for (std::string& line : common::SummaryLines(fit.Residuals, fit.Summary, fit.Sigma0))
        lines.push_back(std::move(line));
    return lines;
}

// Only the first count entries are written, since the array has kMaxPlaneValues slots whichever
// model was fitted; count 2 gives "[a, b]".
std::string JsonArray(const std::array<double, kMaxPlaneValues>& values, int count) {
    std::string json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? ", " : "") + common::JsonNumber(values[static_cast<std::size_t>(i)]);
    return json + "]";
}

// Names of points marked Beyond are collected into a JSON array, with a comma only once something
// follows the opening bracket. "worst" is null when the summary names no point.
void WriteJson(const PlaneFit& fit, std::ostream& out) {
    const PlaneKeys& k = fit.Keys;
    const auto zero = ShiftAtZero(k);
    std::string beyond = "[";
    for (const common::PointResidual& r : fit.Residuals)
        if (r.Beyond) beyond += (beyond.size() > 1 ? ", " : "") + common::JsonString(r.Name);
    beyond += "]";
    using common::JsonNumber;
    out << "{\"ok\": true, \"model\": \""
        << (fit.Model == PlaneModel::Helmert ? "helmert" : "affine")
        << "\", \"values\": " << JsonArray(fit.Values, fit.ValueCount)
        << ", \"sigmas\": " << JsonArray(fit.Sigmas, fit.ValueCount) << ", \"source_origin\": ["
        << JsonNumber(k.SourceX0) << ", " << JsonNumber(k.SourceY0) << "], \"target_origin\": ["
        << JsonNumber(k.TargetX0) << ", " << JsonNumber(k.TargetY0) << "], \"matrix\": ["
        << JsonNumber(k.A11) << ", " << JsonNumber(k.A12) << ", " << JsonNumber(k.A21) << ", "
        << JsonNumber(k.A22) << "], \"shift_at_zero\": [" << JsonNumber(zero[0]) << ", "
        << JsonNumber(zero[1]) << "], \"redundancy\": " << fit.Redundancy
        << ", \"sigma0\": " << JsonNumber(fit.Sigma0)
        << ", \"rms\": " << JsonNumber(fit.Summary.Rms) << ", \"worst\": "
        << (fit.Summary.Worst ? common::JsonString(fit.Residuals[*fit.Summary.Worst].Name) : "null")
        << ", \"beyond_3rms\": " << beyond
        << ", \"residuals\": " << common::ResidualsJson(fit.Residuals, 2) << "}\n";
}

// Adds to the heading lines the residual table, the keys rewritten from the origin (ShiftAtZero
// gives the constant terms) and the keys file text itself.
void WriteText(const PlaneFit& fit, std::ostream& out) {
    for (const std::string& line : ReportLines(fit)) out << line << '\n';
    out << "\nПоправки (пересчитанная минус заданная; N по x, E по y):\n";
    for (const std::string& line : common::ResidualTable(fit.Residuals, 2)) out << line << '\n';
    const auto zero = ShiftAtZero(fit.Keys);
    out << "\nКлючи от начала координат: x2 = " << common::JsonNumber(zero[0]) << " + "
        << common::JsonNumber(fit.Keys.A11) << "·x1 + " << common::JsonNumber(fit.Keys.A12)
        << "·y1, y2 = " << common::JsonNumber(zero[1]) << " + " << common::JsonNumber(fit.Keys.A21)
        << "·x1 + " << common::JsonNumber(fit.Keys.A22) << "·y1\n\nФайл ключей:\n"
        << PlaneKeysText(fit.Keys);
}

// Writes the keys into a new file; the reason when it cannot.
std::string WriteKeysFile(const std::string& name, const PlaneKeys& keys) {
    const std::filesystem::path path = common::PathFromText(name);
    std::error_code error;
    const std::unique_ptr<common::ByteSink> sink = common::RealFiles().CreateNew(path, error);
    const std::string text = PlaneKeysText(keys);
    if (!sink || !sink->Write(text.data(), text.size()) || !sink->Close()) {
        // When the sink exists, its own error replaces the one from creating it, so the cause
        // names the failed write or close.
        if (sink) error = sink->Error();
        return "Невозможно записать файл ключей (" + common::FileCause(path, error) + ")";
    }
    return {};
}

}  // namespace

int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (common::FitHelpAsked(args)) {
        out << kHelp << '\n'
            << common::PointHelpTail(
                   "  gridwise-cli fit --keys msk.keys control.txt\n"
                   "  gridwise-cli fit --model affine --exclude 12 --json local.txt sk42.txt\n"
                   "  gridwise-cli convert --format plane-keys --keys msk.keys points.txt\n");
        return 0;
    }
    common::FitArguments options;
    PlaneModel model = PlaneModel::Helmert;
    std::string keys;
    // The shared arguments are read first, then the model; a problem in either is a usage error
    // with exit 2.
    std::string problem = common::ReadFitArguments(args, kValueOptions, "gridwise-cli", options);
    if (problem.empty()) problem = ReadModel(options, model, keys);
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    const common::CommonPointsRead points =
        common::ReadFitPoints(options.Files, {common::kNorthingName, common::kEastingName});
    PlaneFit fit;
    // FitPlane runs only on points that were read, and a problem reading them takes precedence
    // over the fit's own problem.
    if (points.Problem.empty()) fit = FitPlane({points.Points, options.Excluded, model});
    problem = points.Problem.empty() ? fit.Problem : points.Problem;
    // The keys file is written only after a successful fit, and only when --keys was given.
    if (problem.empty() && !keys.empty()) problem = WriteKeysFile(keys, fit.Keys);
    if (!problem.empty()) {
        err << "Ключи не определены: " << problem << '\n';
        // With --json the failure also goes to stdout as an object, so stdout still carries a
        // single JSON value.
        if (options.Json)
            out << "{\"ok\": false, \"error\": " << common::JsonString(problem) << "}\n";
        return 1;
    }
    if (options.Json) {
        WriteJson(fit, out);
    } else {
        WriteText(fit, out);
    }
    return 0;
}

}  // namespace gridwise::cli
