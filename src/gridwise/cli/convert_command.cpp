// gridwise-cli convert: options of the format dialogs as flags, the batch run over files, and
// streaming from stdin to stdout.

#include "gridwise/cli/convert_command.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/cli_convert.hpp"
#include "common/cli_point_lists.hpp"
#include "common/cli_tables.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "gridwise/cli/fit_command.hpp"
#include "gridwise/cli/settings_flags.hpp"
#include "gridwise/files/formats.hpp"
#include "gridwise/rules/option_rules.hpp"
#include "gridwise/state.hpp"

namespace gridwise::cli {
namespace {

// After "--format " and the format names.
constexpr std::string_view kUsage =
    "\n"
    "                [настройки] [параметры] ФАЙЛ... | -\n"
    "\n"
    "Пересчёт файлов в подкаталог RECALC каталога файлов; \"-\" - поток stdin => stdout.\n"
    "\n"
    "Параметры форматов (по умолчанию - как в диалогах):\n"
    "  --angle-decimals 7..10      точность B, L (txt, table, по умолчанию 10)\n"
    "  --plane-decimals 2..4       точность x, y (txt, table, sk42-sk63, sk63-sk42; 3)\n"
    "  --height-decimals 2..4      точность H (txt, table, sk42-sk63, sk63-sk42; 3)\n"
    "  --scale 1000000|500000|200000|100000|50000|25000|10000\n"
    "                              масштаб номенклатуры (sheets; 25000)\n"
    "  --sk42-zone 1..60           зона СК42, указанная вручную (sk42-sk63; 1)\n"
    "  --zone-in-ordinate          номер зоны СК42 в ординате (sk42-sk63)\n"
    "  --height-change M           изменение высоты -100..100 м (sk42-sk63, sk63-sk42; 0)\n"
    "  --shift-north M             сдвиг на север -1000..1000 м (mp-shift; 0)\n"
    "  --shift-east M              сдвиг на восток -1000..1000 м (mp-shift; 0)\n"
    "  --encoding cp1251|utf-8     кодировка текста, который программа пишет в файлы сама\n"
    "                              (названия листов, sheets; по умолчанию cp1251); исходный\n"
    "                              файл с меткой UTF-8 (BOM) получает UTF-8; имена и хвосты\n"
    "                              строк переносятся байт в байт\n"
    "  --progress | --no-progress  строка хода пересчёта на stderr (по умолчанию на терминале)\n"
    "\n";

// Options that take a value, with the options dialogs they belong to (bit n = FormatOptions n).
struct ValueOption {
    // The option as typed, matched by exact comparison in FindValueOption.
    std::string_view name;
    // Bit mask of the options dialogs the option belongs to, built with Bit. ~0u sets every bit,
    // so such an option is accepted with any format.
    unsigned dialogs;
};
// Maps a dialog to its bit by its enum value: a dialog whose value is 2 gives 0b100. ApplyOptions
// ANDs this with an option's mask, and a zero result refuses the option for the chosen format.
constexpr unsigned Bit(FormatOptions options) {
    return 1u << static_cast<unsigned>(options);
}
// The three dialogs that ask for decimals of x, y and H. --plane-decimals and --height-decimals
// are accepted by each of them, while --angle-decimals belongs to Precision alone.
constexpr unsigned kDecimalDialogs = Bit(FormatOptions::Precision) |
                                     Bit(FormatOptions::Sk42ToSk63) |
                                     Bit(FormatOptions::PlanePrecision);
// Every format but the map shift reads point lists.
constexpr unsigned kPointListDialogs = kDecimalDialogs | Bit(FormatOptions::Nomenclature);
// Every option that takes a value. RunConvertCommand gives exactly these names to the settings
// parser and the argument splitter, and ApplyOptions looks each read value up here to check that
// it belongs to the chosen format. The --format, --encoding and output options fit every format.
constexpr std::array<ValueOption, 14> kValueOptions = {{
    {"--format", ~0u},
    {"--encoding", ~0u},
    {common::kOutputOption, ~0u},
    {common::kSkipLinesOption, kPointListDialogs},
    {"--angle-decimals", Bit(FormatOptions::Precision)},
    {"--plane-decimals", kDecimalDialogs},
    {"--height-decimals", kDecimalDialogs},
    {"--scale", Bit(FormatOptions::Nomenclature)},
    {"--sk42-zone", Bit(FormatOptions::Sk42ToSk63)},
    {"--height-change", Bit(FormatOptions::Sk42ToSk63) | Bit(FormatOptions::PlanePrecision)},
    {"--shift-north", Bit(FormatOptions::MapShift)},
    {"--shift-east", Bit(FormatOptions::MapShift)},
    // Only the table has a dialect: the txt format shares its dialog, so the run refuses them
    // there.
    {common::kTableOptions[0], Bit(FormatOptions::Precision)},
    {common::kTableOptions[1], Bit(FormatOptions::Precision)},
}};

// The scales that --scale accepts. The position of the matched denominator is what is stored in
// NomenclatureOptions::ListScale, so 25000 is stored as 5.
constexpr std::array<int, 7> kScaleDenominators = {1000000, 500000, 200000, 100000,
                                                   50000,   25000,  10000};

// Options that take no value. The two point-list flags are accepted here but refused later by
// ApplyOptions for a format whose dialog is not a point-list one.
constexpr std::array<std::string_view, 4> kFlagNames = {
    "--help", "--zone-in-ordinate", common::kPointListFlags[0], common::kPointListFlags[1]};

// format stays null until ReadFormat finds a known --format value. Later steps dereference it only
// after ReadFormat returned no problem.
struct ConvertOptions {
    const GridwiseFormat* format = nullptr;
    common::CommandArguments arguments;
};

// Linear search by exact name; returns null when the name is not in kValueOptions. ApplyOptions
// dereferences the result without a check, so the names it passes in must come from that table.
const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : kValueOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// Each --format value is looked up in turn. A later known name replaces an earlier one, but the
// first unknown name stops with its message. Returns the problem text, or an empty string once a
// format is found.
std::string ReadFormat(ConvertOptions& options) {
    for (const auto& [name, value] : options.arguments.Values) {
        if (name != "--format") continue;
        options.format = FindGridwiseFormat(value);
        if (options.format == nullptr) return "Неизвестный формат: " + common::VisibleText(value);
    }
    if (options.format == nullptr) return "Не указан формат (--format)";
    return {};
}

bool ReadInteger(std::string_view text, int low, int high, int& value) {
    bool ok = true;
    const std::int32_t number = common::ParseUnsignedInt(text, ok);
    if (!ok || number < low || number > high) return false;
    value = number;
    return true;
}

// The 0..255 bound is checked first, so the cast to uint8_t cannot wrap: "300" would otherwise
// become 44. The format's own range test then narrows the value further.
bool ReadDecimals(std::string_view text, bool (*inRange)(int), std::uint8_t& decimals) {
    int value = 0;
    if (!ReadInteger(text, 0, 255, value) || !inRange(value)) return false;
    decimals = static_cast<std::uint8_t>(value);
    return true;
}

// Only an exact denominator from kScaleDenominators is accepted. "25000" yields index 5, while
// "30000" passes the 1..1000000 bound but matches no entry, so it returns false with index
// untouched.
bool ReadScaleIndex(std::string_view text, int& index) {
    int denominator = 0;
    if (!ReadInteger(text, 1, 1000000, denominator)) return false;
    for (std::size_t i = 0; i < kScaleDenominators.size(); ++i)
        if (kScaleDenominators[i] == denominator) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

// ParseWithin gives no value when the text is not a number within the limit. In that case value
// keeps its FormatChoices default.
bool ReadWithin(std::string_view text, double limit, double& value) {
    const std::optional<double> parsed = ParseWithin(text, limit);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// The options of every format, with the defaults their dialogs show.
struct FormatChoices {
    PrecisionOptions precision;
    NomenclatureOptions nomenclature;
    SurveyOptions survey;
    MapShiftOptions shift;
    // cp1251 unless --encoding utf-8 is given. ApplyOptions copies it into the state whatever the
    // format.
    common::TextEncoding encoding = common::TextEncoding::Cp1251;
};

// One option value into the choices; false when the value is out of its range.
bool ReadChoice(std::string_view name, const std::string& text, FormatChoices& choices) {
    // Names that have no case here, such as --format, the output folder, skip-lines and the table
    // options, return true and change nothing; their values are read by other steps.
    PrecisionOptions& precision = choices.precision;
    if (name == "--angle-decimals")
        return ReadDecimals(text, AngleDecimalsInRange, precision.AngleDecimals);
    if (name == "--plane-decimals")
        return ReadDecimals(text, PlaneDecimalsInRange, precision.PlaneDecimals);
    if (name == "--height-decimals")
        return ReadDecimals(text, PlaneDecimalsInRange, precision.HeightDecimals);
    if (name == "--scale") return ReadScaleIndex(text, choices.nomenclature.ListScale);
    if (name == "--sk42-zone") return ReadInteger(text, 1, kSk42ZoneCount, choices.survey.Sk42Zone);
    if (name == "--height-change")
        return ReadWithin(text, kHeightChangeLimit, choices.survey.HeightChange);
    if (name == "--shift-north") return ReadWithin(text, kShiftLimit, choices.shift.ShiftNorth);
    if (name == "--shift-east") return ReadWithin(text, kShiftLimit, choices.shift.ShiftEast);
    // The comparison is exact, so only these two spellings pass; "UTF-8", for example, is refused.
    if (name == "--encoding") {
        if (text != "cp1251" && text != "utf-8") return false;
        choices.encoding =
            text == "utf-8" ? common::TextEncoding::Utf8 : common::TextEncoding::Cp1251;
    }
    return true;
}

// Writes the options as the format's dialog writes them on OK, before a run.
void ConfirmChoices(FormatOptions dialog, const FormatChoices& choices, GridwiseState& state) {
    // Only the dialog of the chosen format is confirmed. Options that belong to other dialogs
    // never get this far, because ApplyOptions has already refused them.
    switch (dialog) {
        case FormatOptions::Precision:
            ConfirmPrecision(state, choices.precision, true);
            return;
        case FormatOptions::PlanePrecision:
            // The height change of format 4 is the one last confirmed for format 3 in the
            // window; here it is given with the run.
            state.HeightChange = choices.survey.HeightChange;
            ConfirmPrecision(state, choices.precision, false);
            return;
        case FormatOptions::Nomenclature:
            ConfirmNomenclature(state, choices.nomenclature);
            return;
        // The survey dialog takes its decimals inside SurveyOptions. The precision read from
        // --plane-decimals and --height-decimals is therefore copied in before confirming.
        case FormatOptions::Sk42ToSk63: {
            SurveyOptions survey = choices.survey;
            survey.Decimals = choices.precision;
            ConfirmSurvey(state, survey);
            return;
        }
        case FormatOptions::MapShift:
            ConfirmMapShift(state, choices.shift);
            return;
    }
}

// Every option is checked before any state is touched. Each value option must carry the bit of the
// format's dialog and pass its range. The point-list flags need a point-list format.
// --zone-in-ordinate needs the sk42-sk63 dialog and no --sk42-zone. Only then are the encoding and
// choices written, so a problem leaves the state as this function found it. Options not given are
// written with the FormatChoices defaults. Returns the first problem met, or an empty string.
std::string ApplyOptions(const ConvertOptions& options, GridwiseState& state) {
    const FormatOptions dialog = options.format->Options;
    const std::string formatName(options.format->Info.CliName);
    FormatChoices choices;
    bool zoneByHand = false;
    for (const auto& [name, value] : options.arguments.Values) {
        // With --format mp-shift, for example, --angle-decimals carries only the Precision bit, so
        // the AND is zero and the option is refused by name.
        if ((FindValueOption(name)->dialogs & Bit(dialog)) == 0)
            return "Параметр " + name + " не относится к формату " + formatName;
        if (!ReadChoice(name, value, choices))
            return "Недопустимое значение параметра " + name + ": " + common::VisibleText(value);
        // The conflict with --zone-in-ordinate is checked after the loop, because flags and values
        // are read from separate lists.
        zoneByHand = zoneByHand || name == "--sk42-zone";
    }
    for (const std::string_view flag : common::kPointListFlags)
        if (options.arguments.HasFlag(flag) && (kPointListDialogs & Bit(dialog)) == 0)
            return "Параметр " + std::string(flag) + " не относится к формату " + formatName;
    if (options.arguments.HasFlag("--zone-in-ordinate")) {
        if (dialog != FormatOptions::Sk42ToSk63)
            return "Параметр --zone-in-ordinate не относится к формату " + formatName;
        if (zoneByHand) return "Параметры --sk42-zone и --zone-in-ordinate несовместимы";
        choices.survey.ZoneInOrdinate = true;
    }
    state.FileEncoding = choices.encoding;
    ConfirmChoices(dialog, choices, state);
    return {};
}

}  // namespace

// plane-keys is handed off before any other parsing, since its options differ. Settings flags are
// then taken out of the arguments, and each later step runs only while no problem has been found;
// usage problems exit with 2. Point-list formats run through the line converters with the dialect
// and list choices; the map shift runs through StreamLines or MakeConverter.
int RunConvertCommand(std::span<const std::string> args, const common::ConvertConsole& console) {
    if (AsksForPlaneKeys(args)) return RunPlaneKeysConvert(args, console);
    std::ostream& out = console.Out;
    std::ostream& err = console.Err;
    GridwiseState state = MakeGridwiseState();
    // The names of kValueOptions, so that both the settings parser and the splitter know which
    // options take a value.
    std::array<std::string_view, kValueOptions.size()> valueNames{};
    for (std::size_t i = 0; i < kValueOptions.size(); ++i) valueNames[i] = kValueOptions[i].name;
    const SettingsFlagsResult settings = ParseSettingsFlags(args, state, valueNames);
    ConvertOptions options;
    std::string problem =
        common::SplitCommandArguments(settings.rest, valueNames, kFlagNames, options.arguments);
    // Help is answered before settings errors are reported, so --help still prints with a bad
    // settings flag.
    if (options.arguments.HasFlag("--help")) {
        out << "Использование: gridwise-cli convert --format ";
        for (const GridwiseFormat& format : GridwiseFormats())
            out << (format.Number > 1 ? "|" : "") << format.Info.CliName;
        out << kUsage << PlaneKeysConvertHelp() << common::PointListChoicesHelp()
            << "  (txt, sheets, sk42-sk63, sk63-sk42, table)\n\n"
            << common::TableChoicesHelp() << "\n"
            << "Флаги настроек:\n"
            << SettingsFlagsHelp()
            << common::ConvertHelpTail(
                   "  gridwise-cli convert --format txt --direction to-geo points/*.txt\n"
                   "  gridwise-cli convert --format sheets --scale 100000 - < points.txt\n");
        return 0;
    }
    if (!settings.ok) {
        err << settings.message << '\n';
        return 2;
    }
    // The first problem met is the one reported. ReadFormat comes first because ApplyOptions and
    // Refusal dereference the format.
    if (problem.empty()) problem = ReadFormat(options);
    if (problem.empty()) problem = ApplyOptions(options, state);
    // A non-empty refusal from the format, given the state just confirmed, stops the run just as a
    // bad option does.
    if (problem.empty()) problem = std::string(options.format->Refusal(state));
    common::PointListChoices lists;
    if (problem.empty()) problem = common::ReadPointListChoices(options.arguments, lists);
    std::filesystem::path output;
    if (problem.empty()) problem = common::ReadOutputFolder(options.arguments, output);
    if (problem.empty() && options.arguments.Files.empty()) problem = "Не указаны файлы";
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    // "-" means streaming only when it is the only file; alongside other files it goes to the
    // batch run as a name.
    const bool stream =
        options.arguments.Files.size() == 1 && options.arguments.Files.front() == "-";
    if ((kPointListDialogs & Bit(options.format->Options)) != 0) {
        // Point lists with the choices beyond the batch screen.
        const common::LineFunction lines = MakeLineFunction(*options.format, state);
        common::DialectChoice dialect;
        bool dialectGiven = false;
        problem = common::ReadDialectChoice(options.arguments, dialect, dialectGiven);
        // A dialect given for txt is refused here. txt shares the Precision dialog with the table,
        // so the bit check in ApplyOptions lets the table options through.
        if (problem.empty() && dialectGiven && !options.format->Table)
            problem = "Параметры --dialect и --columns относятся только к формату table";
        if (!problem.empty()) {
            err << problem << '\n';
            return 2;
        }
        if (stream && options.format->Table)
            return common::StreamTable(lines, dialect, lists, console);
        if (stream)
            return common::StreamPointList(lines, options.format->Reading(), lists, console);
        // Shared between the converter, which records the skipped lines, and WithSkippedLines,
        // which combines them with the batch code into the exit code.
        const auto skipped = std::make_shared<common::SkippedLines>();
        const bool progress = common::ProgressShown(options.arguments, err);
        const int code = common::RunBatchCommand(
            options.arguments.Files,
            options.format->Table
                ? common::CliTableConverter(lines, dialect, lists, err, skipped)
                : common::PointListConverter(lines, options.format->Reading(), lists, err, skipped),
            options.format->Summary(state), progress, out, err, console.Signals, output);
        return common::WithSkippedLines(code, *skipped);
    }
    // The map shift format has no point-list choices, so the plain line stream and converter are
    // used.
    if (stream) {
        const common::ConvertResult result = common::StreamLines(
            console.In, console.Stream, MakeLineFunction(*options.format, state),
            common::StopFlag(console), options.format->Reading());
        return common::StreamExitCode(result, console);
    }
    const bool showProgress = common::ProgressShown(options.arguments, err);
    return common::RunBatchCommand(options.arguments.Files, MakeConverter(*options.format, state),
                                   options.format->Summary(state), showProgress, out, err,
                                   console.Signals, output);
}

}  // namespace gridwise::cli
