// datumer-cli: Datumer's transformation for scripts. "point" transforms one point as the point
// screen does; "convert" converts files as the batch screen does; "presets" lists the presets.

#include <ostream>
#include <span>
#include <string>

#include "common/cli_convert.hpp"
#include "common/cli_tool.hpp"
#include "common/project_version.hpp"
#include "datumer/cli/convert_command.hpp"
#include "datumer/cli/fit_command.hpp"
#include "datumer/cli/point_command.hpp"
#include "datumer/cli/preset_flags.hpp"
#include "datumer/cli/presets_command.hpp"
#include "datumer/state.hpp"
#include "transform/transform_command.hpp"

namespace {

// The program name, used in the help text, in the tool description given to RunTool, and as the
// name passed to the transform command.
constexpr std::string_view kProgram = "datumer-cli";

// Adapts the shared transform command to this tool's console-style command slot by supplying the
// program name.
int RunTransform(std::span<const std::string> args, const common::ConvertConsole& console) {
    return transform::RunTransformCommand(kProgram, args, console);
}

void WriteHelp(std::ostream& out) {
    out << "datumer-cli — пересчёт геодезических координат B1, L1, H1 => B2, L2, H2\n"
           "7-параметрическим преобразованием.\n\n"
        << datumer::cli::PointCommandHelp()
        << "datumer-cli convert [флаги] ... (см. datumer-cli convert --help)\n"
        << transform::TransformCommandLine(kProgram)
        << "datumer-cli presets — варианты с параметрами и конвейером PROJ\n"
        << "datumer-cli fit ... — параметры по общим точкам (см. datumer-cli fit --help)\n\n"
        << "Флаги варианта преобразования:\n"
        << datumer::cli::PresetFlagsHelp() << '\n'
        << datumer::RotationConventionText() << "\nВарианты:\n";
    // Presets are listed from a fresh state, so the help shows the built-in values, the user
    // preset included.
    const datumer::DatumerState state = datumer::MakeDatumerState();
    for (int i = 1; i <= datumer::kPresetCount; ++i) {
        out << datumer::PresetListText(state, i) << '\n';
    }
    out << "\nКоды завершения: 0 успех, 1 ошибка пересчёта, 2 неверный вызов или значения,\n"
        << common::kStopSignalsHelp;
}

// Each entry names a subcommand and gives exactly one handler: the second field for commands that
// write to out and err streams, the third for those that take a ConvertConsole.
constexpr common::ToolCommand kCommands[] = {
    {"point", datumer::cli::RunPointCommand, nullptr},
    {"presets", datumer::cli::RunPresetsCommand, nullptr},
    {"fit", datumer::cli::RunFitCommand, nullptr},
    {"convert", nullptr, datumer::cli::RunConvertCommand},
    {"transform", nullptr, RunTransform},
};

}  // namespace

// RunTool receives the name, the version, the command table and the help writer, and its result
// becomes the exit code.
int main(int argc, char** argv) {
    return common::RunTool({kProgram, common::kProjectVersion, kCommands, WriteHelp}, argc, argv);
}
