#include "transform/map_command.hpp"

#include <iostream>
#include <memory>

#include "common/cli_point_lists.hpp"
#include "transform/mif_layers.hpp"

namespace transform {

namespace {

// The point-list options no map takes.
std::string ListOptionGiven(const common::CommandArguments& arguments) {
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
    if (std::string option = ListOptionGiven(arguments); !option.empty())
        return "Параметр " + option + " не относится к формату mif";
    if (arguments.HasFlag("--point")) return "Параметр --point не относится к формату mif";
    if (from && from->form != Form::Geodetic)
        return "Для формата mif --from называет только систему: проекция берётся из CoordSys";
    if (std::string problem = MifTargetProblem(to); !problem.empty()) return problem;
    if (arguments.Files.empty()) return "Не указаны файлы";
    return {};
}

}  // namespace

std::optional<TransformFormat> FormatOf(const common::CommandArguments& arguments) {
    for (const auto& [name, value] : arguments.Values) {
        if (name != "--format") continue;
        if (value == "txt") return TransformFormat::PointList;
        if (value == "mif") return TransformFormat::Mif;
        return std::nullopt;
    }
    return TransformFormat::PointList;
}

std::string_view FormatHelp() {
    return "  --format txt|mif           txt: список точек (по умолчанию); mif: слой MapInfo MIF,\n"
           "                             исходная система из CoordSys (широта и долгота или\n"
           "                             поперечная Меркатора: Гаусс-Крюгер, UTM, любой "
           "меридиан),\n"
           "                             --to: geo, gk:N, utm:N (gk и utm без N: зона исходной\n"
           "                             проекции); --from только уточняет датум CoordSys\n";
}

int RunMapFormat(TransformFormat format, const common::CommandArguments& arguments,
                 const std::optional<SystemAndForm>& from, const SystemAndForm& to,
                 bool presetGiven, const datumer::DatumerState& datums, const ChainOptions& options,
                 bool showProgress, const common::ConvertConsole& console) {
    (void)format;  // MIF is the one map format so far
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
    if (from) layer.From = from->datum;
    layer.PresetGiven = presetGiven;
    layer.Chain = options;
    if (arguments.Files.size() == 1 && arguments.Files.front() == "-") {
        const datumer::FileLines lines = MifLayerLines(layer, datums);
        common::ConvertResult result = common::StreamLines(
            console.In, console.Stream, lines.Convert, common::StopFlag(console), lines.Read);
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
