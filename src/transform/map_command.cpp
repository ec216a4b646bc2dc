/*
 * Checks and runs the "transform" command for MIF layers and for the GPS formats. FormatOf picks
 * the format from --format and --to-format. RunMapFormat runs a MIF layer either as a stream or as
 * a batch of files, and hands every other format to RunGpsFormat. That function checks the
 * options, builds the line function with GpsChain and runs the batch. On both paths a usage
 * problem is printed and gives exit code 2 before any file is read.
 */
#include "transform/map_command.hpp"

#include <iostream>
#include <memory>

#include "common/cli_point_lists.hpp"
#include "transform/gps_files.hpp"
#include "transform/mif_layers.hpp"

namespace transform {

namespace {

// The point-list options no map takes.
std::string ListOptionGiven(const common::CommandArguments& arguments) {
    // Flags are looked at before valued options, and the first one found is named; empty when none
    // of them is given.
    for (std::string_view flag : common::kPointListFlags)
        if (arguments.HasFlag(flag)) return std::string(flag);
    for (const auto& [name, value] : arguments.Values)
        if (name == common::kSkipLinesOption || name == "--heights" ||
            name == "--height-decimals" || name == "--meridian" || name == "--sk63-zone")
            return name;
    return {};
}

std::string MifProblem(const common::CommandArguments& arguments,
                       const std::optional<SystemAndForm>& from, const SystemAndForm& to) {
    // The order of the checks decides which message is shown when several options are wrong.
    if (std::string option = ListOptionGiven(arguments); !option.empty())
        return "Параметр " + option + " не относится к формату mif";
    if (arguments.HasFlag("--point")) return "Параметр --point не относится к формату mif";
    // A --from with a projected form is refused: only its datum is used, and the projection comes
    // from the layer's CoordSys.
    if (from && from->form != Form::Geodetic)
        return "Для формата mif --from называет только систему: проекция берётся из CoordSys";
    if (std::string problem = MifTargetProblem(to); !problem.empty()) return problem;
    if (arguments.Files.empty()) return "Не указаны файлы";
    return {};
}

}  // namespace

std::optional<TransformFormat> FormatOf(const common::CommandArguments& arguments) {
    // The input starts as a point list, so a missing --format means txt; the output stays empty
    // until --to-format is seen.
    std::optional<TransformFormat> input = TransformFormat::PointList, output;
    for (const auto& [name, value] : arguments.Values) {
        // A later --format overrides an earlier one; an unknown value leaves the input empty, and
        // that makes the result empty as well.
        if (name == "--format")
            input = value == "txt"   ? std::optional(TransformFormat::PointList)
                    : value == "mif" ? std::optional(TransformFormat::Mif)
                    : value == "gpx" ? std::optional(TransformFormat::Gpx)
                                     : std::nullopt;
        if (name == "--to-format") {
            output = value == "gpx"       ? TransformFormat::ListToGpx
                     : value == "kml"     ? TransformFormat::ListToKml
                     : value == "geojson" ? TransformFormat::ListToGeoJson
                                          : TransformFormat::PointList;  // no such format
            // An unknown --to-format value ends the scan with no format at once, even when a valid
            // value follows it.
            if (output == TransformFormat::PointList) return std::nullopt;
        }
    }
    // "--to-format kml" alone gives ListToKml; "--format gpx --to-format kml" gives no format,
    // because a --to-format needs txt input.
    if (!output) return input;
    if (input != TransformFormat::PointList) return std::nullopt;
    return output;
}

bool WritesWgs84(TransformFormat format) {
    // Only the three writers are listed; reading GPX writes into the --to system.
    return format == TransformFormat::ListToGpx || format == TransformFormat::ListToKml ||
           format == TransformFormat::ListToGeoJson;
}

std::string_view FormatHelp() {
    return "  --format txt|mif|gpx       txt: список точек (по умолчанию)\n"
           "                             mif: слой MapInfo MIF, исходная система из CoordSys\n"
           "                             (широта и долгота или поперечная Меркатора: Гаусс-\n"
           "                             Крюгер, UTM, любой меридиан); --to: geo, gk:N, utm:N,\n"
           "                             gk и utm с номером зоны (зона исходной проекции или\n"
           "                             первой точки слоя); --from только уточняет датум\n"
           "                             gpx: точки GPX (WGS84) в список имя,X,Y,H[,время]\n"
           "                             системы --to (*.txt); точке без имени даётся имя по\n"
           "                             месту: wpt3, rte1-3, trk1-2-15\n"
           "  --to-format gpx|kml|geojson\n"
           "                             список системы --from в точки GPX, KML или GeoJSON\n"
           "                             (WGS84 B, L и высота; --to не нужен)\n";
}

namespace {

std::string GpsProblem(TransformFormat format, const common::CommandArguments& arguments,
                       const std::optional<SystemAndForm>& from, const SystemAndForm& to) {
    // The word used in every message: "gpx" when reading, "--to-format" when writing.
    const std::string name = format == TransformFormat::Gpx ? "gpx" : "--to-format";
    if (std::string option = ListOptionGiven(arguments); !option.empty())
        return "Параметр " + option + " не относится к " + name;
    if (arguments.HasFlag("--point")) return "Параметр --point не относится к " + name;
    // Reading GPX fixes the source as WGS84 B, L; a --from that names exactly that is accepted.
    if (format == TransformFormat::Gpx && from &&
        (from->datum != Datum::Wgs84 || from->form != Form::Geodetic))
        return "Точки GPX всегда в WGS84 (B, L): --from не нужен";
    // For the writers, any --to other than WGS84 B, L is refused.
    if (WritesWgs84(format) && (to.datum != Datum::Wgs84 || to.form != Form::Geodetic))
        return "GPX, KML и GeoJSON пишутся в WGS84 (B, L): --to не нужен";
    if (arguments.Files.empty()) return "Не указаны файлы";
    // A "-" anywhere among the files is refused, because the GPS formats run only as a batch of
    // files.
    for (const std::string& file : arguments.Files)
        if (file == "-") return "Формат " + name + " читает и пишет только файлы, не поток (-)";
    return {};
}

// The chain of the point lists, or the lines as they are when both sides are WGS84 B, L.
std::string GpsChain(const SystemAndForm& from, const SystemAndForm& to, bool presetGiven,
                     datumer::DatumerState& datums, const ChainOptions& options,
                     common::LineFunction& lines) {
    // With the same datum, both sides geodetic and no preset given, each line is appended to the
    // output as it is, so B and L keep their written digits.
    if (from.datum == to.datum && from.form == Form::Geodetic && to.form == Form::Geodetic &&
        !presetGiven) {
        lines = [](std::string_view line, std::string& out) {
            out += line;
            return true;
        };
        return {};
    }
    Chain chain;
    std::string problem = BuildChain(from, to, presetGiven, datums, options, chain);
    // The lines are taken even when the build failed; the caller only uses them when the problem
    // is empty.
    lines = chain.Lines;
    return problem;
}

int RunGpsFormat(TransformFormat format, const common::CommandArguments& arguments,
                 const std::optional<SystemAndForm>& from, const SystemAndForm& to,
                 bool presetGiven, datumer::DatumerState datums, const ChainOptions& options,
                 bool showProgress, const common::ConvertConsole& console) {
    // WGS84 B, L is the source when reading GPX, and the target when writing; an empty `from` for
    // a writer means WGS84 as well.
    const SystemAndForm wgs84 = SystemOf(Datum::Wgs84);
    std::filesystem::path output;
    common::LineFunction lines;
    std::string problem = GpsProblem(format, arguments, from, to);
    // The output folder is read only after the options pass, and the chain is built only after
    // both.
    if (problem.empty()) problem = common::ReadOutputFolder(arguments, output);
    if (problem.empty())
        problem = format == TransformFormat::Gpx
                      ? GpsChain(wgs84, to, presetGiven, datums, options, lines)
                      : GpsChain(from.value_or(wgs84), wgs84, presetGiven, datums, options, lines);
    if (!problem.empty()) {
        console.Err << problem << '\n';
        return 2;
    }
    // Chosen for every format but used only by the writers; Gpx falls to GeoJson here without
    // effect.
    const PointMapFormat written = format == TransformFormat::ListToGpx   ? PointMapFormat::Gpx
                                   : format == TransformFormat::ListToKml ? PointMapFormat::Kml
                                                                          : PointMapFormat::GeoJson;
    const std::string summary =
        format == TransformFormat::Gpx
            ? "Пересчёт GPX => " + SystemLabel(to)
            : "Пересчёт " + SystemLabel(from.value_or(wgs84)) + " => WGS84 B, L";
    return common::RunBatchCommand(
        arguments.Files,
        [format, lines, written](const common::ConvertJob& job) {
            return format == TransformFormat::Gpx ? ConvertGpxToList(job, lines)
                                                  : ConvertListToPointMap(job, lines, written);
        },
        summary, showProgress, console.Out, console.Err, console.Signals, output);
}

}  // namespace

int RunMapFormat(TransformFormat format, const common::CommandArguments& arguments,
                 const std::optional<SystemAndForm>& from, const SystemAndForm& to,
                 bool presetGiven, const datumer::DatumerState& datums, const ChainOptions& options,
                 bool showProgress, const common::ConvertConsole& console) {
    // Every non-MIF format goes to RunGpsFormat, which takes the datum state by value, so the
    // chain it builds can change that copy and not the caller's state.
    if (format != TransformFormat::Mif)
        return RunGpsFormat(format, arguments, from, to, presetGiven, datums, options, showProgress,
                            console);
    std::ostream& err = console.Err;
    std::filesystem::path output;
    std::string problem = MifProblem(arguments, from, to);
    if (problem.empty()) problem = common::ReadOutputFolder(arguments, output);
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    MifLayerOptions layer;
    layer.To = to;
    // From is set only when --from is given; otherwise the layer's CoordSys names its datum.
    if (from) layer.From = from->datum;
    layer.PresetGiven = presetGiven;
    layer.Chain = options;
    // Only a single "-" streams the layer through standard input and output; every other file list
    // runs as a batch.
    if (arguments.Files.size() == 1 && arguments.Files.front() == "-") {
        const datumer::FileLines lines = MifLayerLines(layer, datums);
        common::ConvertResult result = common::StreamLines(
            console.In, console.Stream, lines.Convert, common::StopFlag(console), lines.Read);
        // The map notes are added to the result before it becomes the exit code.
        datumer::AddNotes(result, datumer::MapNotes());
        return common::StreamExitCode(result, console);
    }
    const std::string summary = "Пересчёт MIF => " + SystemLabel(to);
    return common::RunBatchCommand(
        arguments.Files,
        [layer, datums](const common::ConvertJob& job) {
            return ConvertMifLayer(job, layer, datums);
        },
        summary, showProgress, console.Out, err, console.Signals, output);
}

}  // namespace transform
