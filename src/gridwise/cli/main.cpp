// gridwise-cli: Gridwise's plane coordinate calculation for scripts. "point" computes one point
// as the point screen does; "convert" converts files as the batch screen does.

#include <ostream>
#include <span>
#include <string>

#include "common/cli_convert.hpp"
#include "common/cli_tool.hpp"
#include "common/project_version.hpp"
#include "gridwise/cli/convert_command.hpp"
#include "gridwise/cli/fit_command.hpp"
#include "gridwise/cli/point_command.hpp"
#include "gridwise/cli/settings_flags.hpp"
#include "transform/transform_command.hpp"

namespace {

// The program name, given to RunTool and to the transform command.
constexpr std::string_view kProgram = "gridwise-cli";

// Binds the program name, so that the transform command fits the console slot of kCommands.
int RunTransform(std::span<const std::string> args, const common::ConvertConsole& console) {
    return transform::RunTransformCommand(kProgram, args, console);
}

void WriteHelp(std::ostream& out) {
    out << "gridwise-cli — расчёт плоских прямоугольных координат в проекциях Гаусса-Крюгера и "
           "UTM.\n\n"
        << gridwise::cli::PointCommandHelp()
        << "gridwise-cli convert [флаги] ... (см. gridwise-cli convert --help)\n"
        << "gridwise-cli fit ... - плоские ключи по общим точкам (см. gridwise-cli fit --help)\n"
        << transform::TransformCommandLine(kProgram) << '\n'
        << "Флаги настроек (как на экране настроек):\n"
        << gridwise::cli::SettingsFlagsHelp()
        << "\nКоды завершения: 0 успех, 1 ошибка расчёта, 2 неверный вызов или значения,\n"
        << common::kStopSignalsHelp;
}

// The second slot takes args with output and error streams, as RunFitCommand does; the third takes
// args with the whole console. Each command fills one slot and leaves the other null.
constexpr common::ToolCommand kCommands[] = {
    {"point", gridwise::cli::RunPointCommand, nullptr},
    {"convert", nullptr, gridwise::cli::RunConvertCommand},
    {"fit", gridwise::cli::RunFitCommand, nullptr},
    {"transform", nullptr, RunTransform},
};

}  // namespace

// RunTool receives the name, version, command table and help writer, and its result is the exit
// code.
int main(int argc, char** argv) {
    return common::RunTool({kProgram, common::kProjectVersion, kCommands, WriteHelp}, argc, argv);
}
