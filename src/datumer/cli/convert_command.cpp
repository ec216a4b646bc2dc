// datumer-cli convert: the options of the height and precision dialog and the run's choices as
// flags, the batch run over files, and streaming from stdin to stdout.

#include "datumer/cli/convert_command.hpp"

#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cli_convert.hpp"
#include "common/cli_point_lists.hpp"
#include "common/cli_tables.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "datumer/cli/preset_flags.hpp"
#include "datumer/files/formats.hpp"

namespace datumer::cli {

namespace {

// Options that take a value, and whether a format takes them (null: every format).
struct ValueOption {
    // The option name exactly as it is typed on the command line, compared with the split
    // arguments.
    std::string_view Name;
    // A pointer to the bool member of DatumerFormat that must be true for the format to take this
    // option; null means every format takes it.
    bool DatumerFormat::*TakenBy;
};
// The point list is the one format with the height dialog; the flags for point lists go with it.
constexpr std::array<ValueOption, 9> kValueOptions = {{
    {"--format", nullptr},
    {common::kOutputOption, nullptr},
    {common::kSkipLinesOption, &DatumerFormat::HeightDialog},
    {"--heights", &DatumerFormat::HeightDialog},
    {"--angle-decimals", &DatumerFormat::HeightDialog},
    {"--height-decimals", &DatumerFormat::HeightDialog},
    {"--mif-order", &DatumerFormat::PairOrder},
    {common::kTableOptions[0], &DatumerFormat::Table},
    {common::kTableOptions[1], &DatumerFormat::Table},
}};
// A flag without a value, accepted only for formats whose DatumLabel is set.
constexpr std::string_view kKeepLabelFlag = "--keep-datum-label";

// After "--format " and the format names.
constexpr std::string_view kUsage =
    " [флаги варианта] [параметры]\n"
    "                ФАЙЛ... | -\n"
    "\n"
    "Пересчёт файлов в подкаталог RECALC каталога файлов; \"-\" - поток stdin => stdout.\n"
    "\n"
    "Параметры форматов (по умолчанию - как в диалоге):\n"
    "  --heights normal|ellipsoidal  система высот в целевом файле (txt, table; normal)\n"
    "  --angle-decimals 7..10        точность B2, L2 (txt, table; 10)\n"
    "  --height-decimals 2..4        точность высоты (txt, table; 3)\n"
    "  --mif-order lon-lat|lat-lon   порядок чисел пары (mif; lon-lat: x y, как в MapInfo)\n"
    "  --keep-datum-label            оставить метку датума заголовка (Datum=, CoordSys) как\n"
    "                                есть (mp, mif); по умолчанию она заменяется меткой\n"
    "                                целевой системы, а где у формата такой метки нет,\n"
    "                                остаётся прежней с предупреждением\n"
    "  --progress | --no-progress    строка хода пересчёта на stderr (по умолчанию на терминале)\n"
    "\n";

// The valueless flags SplitCommandArguments accepts; "--help" is among them so that it is parsed
// rather than refused.
constexpr std::array<std::string_view, 4> kFlagNames = {
    "--help", kKeepLabelFlag, common::kPointListFlags[0], common::kPointListFlags[1]};

struct ConvertOptions {
    const DatumerFormat* Format = nullptr;
    common::CommandArguments Arguments;
};

// A linear search over the nine entries; null for a name not among them.
const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : kValueOptions) {
        if (option.Name == name) return &option;
    }
    return nullptr;
}

// For example, "--mif-order" with a format whose PairOrder is false gives false, while "--format"
// is taken by every format.
bool BelongsTo(const ValueOption& option, const DatumerFormat& format) {
    return option.TakenBy == nullptr || format.*option.TakenBy;
}

// Every "--format" value is looked up in turn, so of several valid ones the last wins, and the
// first unknown name ends the search with its message. An empty string means success.
std::string ReadFormat(ConvertOptions& options) {
    for (const auto& [name, value] : options.Arguments.Values) {
        if (name != "--format") continue;
        options.Format = FindDatumerFormat(value);
        if (options.Format == nullptr) return "Неизвестный формат: " + common::VisibleText(value);
    }
    if (options.Format == nullptr) return "Не указан формат (--format)";
    return {};
}

// ParseUnsignedInt saturates at INT32_MAX, so an overlong digit string fails the range check like
// any other out-of-range value. For example, "08" gives 8, while "11" with 7..10 gives nullopt.
std::optional<std::uint8_t> ReadDecimals(std::string_view text, int low, int high) {
    bool ok = true;
    const std::int32_t value = common::ParseUnsignedInt(text, ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// One option value into the state and the choices of the run; false when it is out of range.
bool ReadChoice(std::string_view name, std::string_view text, DatumerState& state,
                BatchChoices& choices) {
    // Names not handled below, such as "--format", the output folder, skipped lines and the table
    // options, fall through to true; other steps read them.
    if (name == "--heights") {
        if (text != "normal" && text != "ellipsoidal") return false;
        state.HeightMode = text == "normal" ? kNormalHeights : kEllipsoidalHeights;
    } else if (name == "--angle-decimals" || name == "--height-decimals") {
        const bool angles = name == "--angle-decimals";
        const std::optional<std::uint8_t> decimals =
            angles ? ReadDecimals(text, 7, 10) : ReadDecimals(text, 2, 4);
        if (!decimals) return false;
        (angles ? state.AnglePrecision : state.HeightPrecision) = *decimals;
    } else if (name == "--mif-order") {
        if (text != "lon-lat" && text != "lat-lon") return false;
        choices.MifOrder = text == "lon-lat" ? MifPairOrder::LonLat : MifPairOrder::LatLon;
    }
    return true;
}

// The options on top of the defaults of the height and precision dialog, which the fresh state
// holds.
std::string ApplyOptions(const ConvertOptions& options, DatumerState& state,
                         BatchChoices& choices) {
    const std::string formatName(options.Format->Info.CliName);
    for (const auto& [name, value] : options.Arguments.Values) {
        // The result is dereferenced unchecked, so every name in Arguments.Values must be one of
        // kValueOptions. The check that the format takes the option comes first, so a misplaced
        // option is reported as such even when its value is also bad.
        if (!BelongsTo(*FindValueOption(name), *options.Format)) {
            return "Параметр " + name + " не относится к формату " + formatName;
        }
        if (!ReadChoice(name, value, state, choices)) {
            return "Недопустимое значение параметра " + name + ": " + common::VisibleText(value);
        }
    }
    // The label flag and the point-list flags are checked after the value options, so for a given
    // format the first problem found is reported and the rest go unmentioned.
    if (options.Arguments.HasFlag(kKeepLabelFlag) && !options.Format->DatumLabel) {
        return "Параметр " + std::string(kKeepLabelFlag) + " не относится к формату " + formatName;
    }
    for (const std::string_view flag : common::kPointListFlags)
        if (options.Arguments.HasFlag(flag) && !options.Format->HeightDialog)
            return "Параметр " + std::string(flag) + " не относится к формату " + formatName;
    // Set only after every check has passed; when an error is returned, the choices may already
    // hold partly applied values.
    choices.KeepDatumLabel = options.Arguments.HasFlag(kKeepLabelFlag);
    return {};
}

// The notes object is shared with the converter that MakeFileLines builds, which fills it while
// lines stream. Only after StreamLines returns are the notes merged into the warnings, and the
// warnings are written to stderr before the exit code is chosen.
int StreamCommand(const DatumerFormat& format, const DatumerState& state,
                  const BatchChoices& choices, const common::ConvertConsole& console) {
    const auto notes = std::make_shared<MapNotes>();
    const FileLines lines = MakeFileLines(format, state, choices, notes);
    common::ConvertResult result = common::StreamLines(console.In, console.Stream, lines.Convert,
                                                       common::StopFlag(console), lines.Read);
    AddNotes(result, *notes);
    for (const std::string& warning : result.Warnings) console.Err << warning << '\n';
    return common::StreamExitCode(result, console);
}

}  // namespace

int RunConvertCommand(std::span<const std::string> args, const common::ConvertConsole& console) {
    std::ostream& out = console.Out;
    std::ostream& err = console.Err;
    DatumerState state = MakeDatumerState();
    // A view of the option names, so that both the preset parser and the argument splitter know
    // which names take a value.
    std::array<std::string_view, kValueOptions.size()> valueNames{};
    for (std::size_t i = 0; i < kValueOptions.size(); ++i) valueNames[i] = kValueOptions[i].Name;
    const PresetFlagsResult presets = ParsePresetFlags(args, state, valueNames);
    ConvertOptions options;
    std::string problem =
        common::SplitCommandArguments(presets.rest, valueNames, kFlagNames, options.Arguments);
    // Help is checked before presets.ok, so "--help" prints the usage even when a preset flag is
    // wrong, and the command exits with 0.
    if (options.Arguments.HasFlag("--help")) {
        out << "Использование: datumer-cli convert --format ";
        // A "|" goes before every format whose Number is above 1, which gives "txt|table|..." when
        // numbering starts at 1.
        for (const DatumerFormat& format : DatumerFormats())
            out << (format.Number > 1 ? "|" : "") << format.Info.CliName;
        out << kUsage << common::PointListChoicesHelp() << "  (txt, table)\n\n"
            << common::TableChoicesHelp() << "\n"
            << "Флаги варианта преобразования:\n"
            << PresetFlagsHelp()
            << common::ConvertHelpTail(
                   "  datumer-cli convert --format txt --preset 1 --heights ellipsoidal "
                   "points/*.txt\n"
                   "  datumer-cli convert --format mif --preset 2 - < map.mif > map-sk42.mif\n");
        return 0;
    }
    // Usage errors, from presets or from the steps below, all exit with 2.
    if (!presets.ok) {
        err << presets.message << '\n';
        return 2;
    }
    BatchChoices choices;
    // Each step runs only while no problem has been found, so only the first problem is reported.
    if (problem.empty()) problem = ReadFormat(options);
    if (problem.empty()) problem = ApplyOptions(options, state, choices);
    common::PointListChoices lists;
    if (problem.empty()) problem = common::ReadPointListChoices(options.Arguments, lists);
    std::filesystem::path output;
    if (problem.empty()) problem = common::ReadOutputFolder(options.Arguments, output);
    if (problem.empty() && options.Arguments.Files.empty()) problem = "Не указаны файлы";
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    // Streaming needs exactly one file argument, "-".
    const bool stream =
        options.Arguments.Files.size() == 1 && options.Arguments.Files.front() == "-";
    // Point lists and tables follow their own path, and their lines are built without the map
    // notes that the other formats use.
    if (options.Format->HeightDialog) {
        // Point lists with the choices beyond the batch screen.
        const FileLines lines = MakeFileLines(*options.Format, state, choices);
        common::DialectChoice dialect;
        bool dialectGiven = false;
        // The dialect choice is read only for these formats, so a bad dialect value is reported
        // only here.
        if (std::string bad = common::ReadDialectChoice(options.Arguments, dialect, dialectGiven);
            !bad.empty()) {
            err << bad << '\n';
            return 2;
        }
        if (stream && options.Format->Table)
            return common::StreamTable(lines.Convert, dialect, lists, console);
        if (stream) return common::StreamPointList(lines.Convert, lines.Read, lists, console);
        // The skipped-lines record is shared with the converter, and after the batch it is passed
        // to WithSkippedLines together with the batch's exit code to give the command's exit code.
        const auto skipped = std::make_shared<common::SkippedLines>();
        const bool progress = common::ProgressShown(options.Arguments, err);
        const int code = common::RunBatchCommand(
            options.Arguments.Files,
            options.Format->Table
                ? common::CliTableConverter(lines.Convert, dialect, lists, err, skipped)
                : common::PointListConverter(lines.Convert, lines.Read, lists, err, skipped),
            SummaryLine(state), progress, out, err, console.Signals, output);
        return common::WithSkippedLines(code, *skipped);
    }
    // Every other format either streams through StreamCommand or runs as a batch with the
    // converter from MakeConverter.
    if (stream) return StreamCommand(*options.Format, state, choices, console);
    const bool showProgress = common::ProgressShown(options.Arguments, err);
    return common::RunBatchCommand(
        options.Arguments.Files, MakeConverter(*options.Format, state, choices), SummaryLine(state),
        showProgress, out, err, console.Signals, output);
}

}  // namespace datumer::cli
