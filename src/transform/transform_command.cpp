/*
 * Implements the transform subcommand. Preset flags are removed first, the remaining arguments are
 * split into values, flags and files, and --systems files are loaded so names resolve. ReadOptions
 * then fills the chain options and both systems. Map formats go to RunMapFormat. Other input
 * builds one Chain, whose line function serves a single --point, a stdin stream, or a batch of
 * files as point lists or tables. Argument problems print their reason and return 2.
 */
#include "transform/transform_command.hpp"

#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "common/cli_args.hpp"
#include "common/cli_point_lists.hpp"
#include "common/cli_tables.hpp"
#include "common/text.hpp"
#include "common/visible_text.hpp"
#include "datumer/cli/preset_flags.hpp"
#include "transform/chain.hpp"
#include "transform/map_command.hpp"
#include "transform/systems_file.hpp"

namespace transform {

namespace {

// Options that take a value. The list is given to the preset parser as well as the splitter, so
// their values are not mistaken for preset flags.
constexpr std::array<std::string_view, 16> kValueNames = {common::kSkipLinesOption,
                                                          common::kOutputOption,
                                                          "--from",
                                                          "--to",
                                                          "--series",
                                                          "--heights",
                                                          "--angle-decimals",
                                                          "--plane-decimals",
                                                          "--height-decimals",
                                                          "--meridian",
                                                          "--sk63-zone",
                                                          common::kTableOptions[0],
                                                          common::kTableOptions[1],
                                                          "--systems",
                                                          "--format",
                                                          "--to-format"};
// Options without a value.
constexpr std::array<std::string_view, 4> kFlagNames = {
    "--help", "--point", common::kPointListFlags[0], common::kPointListFlags[1]};

std::string Usage(std::string_view program) {
    const std::string p(program);
    return "Использование: " + p +
           " transform --from СИСТЕМА[/ВИД] --to СИСТЕМА[/ВИД] [параметры]\n"
           "                ФАЙЛ... | -\n"
           "\n"
           "Пересчёт списка точек (имя,X,Y,H[,хвост]) из одной системы в другую за один проход:\n"
           "x,y => B,L на исходном эллипсоиде, 7-параметрическое преобразование датума, B,L => "
           "x,y\n"
           "на целевом. Числа те же, что у цепочки gridwise-cli convert | datumer-cli convert |\n"
           "gridwise-cli convert с 10 знаками углов и 4 знаками высот между шагами. Имена, высоты "
           "и\n"
           "хвосты строк сохраняются.\n"
           "\n"
           "Системы: sk42, sk95, pz90 (ПЗ90.01), pz90.02, pz90.11, wgs84, gsk2011 (ГСК-2011),\n"
           "         user (системы варианта, заданного --preset).\n"
           "Вид:     geo    B, L в десятичных градусах (по умолчанию)\n"
           "         gk     x, y Гаусса-Крюгера, номер зоны в миллионах ординаты\n"
           "         gk:N   x, y зоны N без номера зоны в ординате\n"
           "         utm    x, y UTM, номер зоны UTM в миллионах ординаты (зона точки с\n"
           "                исключениями UTM: 32V у Норвегии, 31X-37X на Шпицбергене)\n"
           "         utm:N  x, y зоны UTM N без номера зоны в ординате\n"
           "         utm:S, utm:NS  южное полушарие: x с ложным смещением 10000000 м, как у\n"
           "                GPS-приёмников и PROJ (+south); без S - северное. Точка другого\n"
           "                полушария - строка с ошибкой\n"
           "         sk63   x, y зоны СК63 (только sk42, sk95) с --meridian; на входе ордината\n"
           "                с номером зоны 1..20 или без него (как у sk63-sk42), на выходе с\n"
           "                номером --sk63-zone (1)\n"
           "         tm lon0=Г[:М[:С]] [lat0=Г] [k=1] [x0=М] [y0=М]\n"
           "                x, y любой поперечной Меркатора на эллипсоиде и датуме системы\n"
           "                (МСК): осевой меридиан, широта начала, масштаб, x0 - сдвиг по\n"
           "                северу (может быть отрицательным), y0 - по востоку; параметры\n"
           "                через пробел или запятую: \"sk42/tm lon0=35:29 x0=-5712900.566\n"
           "                y0=1250000\"\n"
           "  Имя из файла --systems вместо системы: строки \"имя = система/вид\"\n"
           "  (\"msk50-1 = sk42/tm lon0=35:29 x0=-5712900.566 y0=1250000 k=1\").\n"
           "\n"
           "Параметры:\n"
           "  --systems ФАЙЛ             файл именованных систем для --from и --to\n"
           "  --preset N                 вариант преобразования (по умолчанию выбирается по паре\n"
           "                             систем; для user обязателен; см. " +
           p +
           " --help)\n"
           "  --heights normal|ellipsoidal\n"
           "                             normal (по умолчанию): высоты нормальные и переносятся\n"
           "                             без изменения, как в TXT Datumer; ellipsoidal: высота\n"
           "                             считается эллипсоидальной и пересчитывается на целевой\n"
           "                             эллипсоид\n"
           "  --series 3|4               ряд проекции (по умолчанию 3-членный)\n"
           "  --angle-decimals 7..10     точность B, L результата (10)\n"
           "  --plane-decimals 2..4      точность x, y результата (3)\n"
           "  --height-decimals 2..4     точность высоты результата (3)\n"
           "  --meridian DEG[:MIN]E|W    центральный меридиан зоны СК63\n"
           "  --sk63-zone N              номер зоны СК63 перед ординатой результата (1..20)\n"
           "  --progress | --no-progress строка хода пересчёта на stderr\n"
           "  --point V1 V2 [H]          одна точка вместо файлов: результат \"V1,V2,H\" в "
           "stdout;\n"
           "                             B, L в любой записи (55°45'20.5\"N, 55 45 20.5 N, -33.5)\n"
           "\n" +
           std::string(FormatHelp()) + "\n" + std::string(common::PointListChoicesHelp()) +
           std::string(common::TableChoicesHelp()) +
           common::ConvertHelpTail("  " + p +
                                   " transform --from sk42/gk --to wgs84 points.txt\n  " + p +
                                   " transform --from sk42/gk --to wgs84/utm - < sk42.txt\n  " + p +
                                   " transform --from wgs84 --to sk42/gk:7 gps.txt\n  " + p +
                                   " transform --format mif --to wgs84 layer-gk.mif\n");
}

// Accepts only an unsigned integer within low..high. Every range used fits in a byte.
bool ReadNumber(std::string_view text, int low, int high, std::uint8_t& value) {
    bool ok = true;
    const std::int32_t number = common::ParseUnsignedInt(text, ok);
    if (!ok || number < low || number > high) return false;
    value = static_cast<std::uint8_t>(number);
    return true;
}

// The option values into the chain's options and the two systems.
std::string ReadOptions(const common::CommandArguments& arguments, const NamedSystems& named,
                        ChainOptions& options, std::optional<SystemAndForm>& from,
                        std::optional<SystemAndForm>& to) {
    // A repeated option is processed again, so its last value wins.
    for (const auto& [name, value] : arguments.Values) {
        bool ok = true;
        if (name == "--from" || name == "--to") {
            std::optional<SystemAndForm>& system = name == "--from" ? from : to;
            std::string reason;
            // A named system is looked up before the text is parsed as a system.
            if (const SystemAndForm* known = named.Find(value))
                system = *known;
            else
                system = ParseSystemAndForm(value, reason);
            if (!system)
                return "Недопустимое значение параметра " + name + ": " + value + " (" + reason +
                       ")";
        } else if (name == "--series") {
            ok = value == "3" || value == "4";
            // The 4-term series selects algorithm 1, and the 3-term default selects 0.
            options.Algorithm = value == "4" ? 1 : 0;
        } else if (name == "--heights") {
            ok = value == "normal" || value == "ellipsoidal";
            options.HeightMode =
                value == "normal" ? datumer::kNormalHeights : datumer::kEllipsoidalHeights;
        } else if (name == "--angle-decimals") {
            ok = ReadNumber(value, 7, 10, options.AngleDecimals);
        } else if (name == "--plane-decimals") {
            ok = ReadNumber(value, 2, 4, options.PlaneDecimals);
        } else if (name == "--height-decimals") {
            ok = ReadNumber(value, 2, 4, options.HeightDecimals);
        } else if (name == "--meridian" || name == "--sk63-zone") {
            // The SK63 options are kept in command-line order as name and value pairs and read
            // later.
            options.Sk63Flags.insert(options.Sk63Flags.end(), {name, value});
        } else if (name == "--format" || name == "--to-format") {
            // Any format value is checked by whether FormatOf recognises the arguments as a whole.
            ok = FormatOf(arguments).has_value();
        }
        if (!ok)
            return "Недопустимое значение параметра " + name + ": " + common::VisibleText(value);
    }
    // A map names its own system.
    const std::optional<TransformFormat> format = FormatOf(arguments);
    // MIF and GPX inputs name their own source system, so --from may be left out for them.
    if (!from && format != TransformFormat::Mif && format != TransformFormat::Gpx)
        return "Не указана исходная система (--from)";
    // GPX, KML and GeoJSON are WGS84.
    if (!to && format != TransformFormat::PointList && format != TransformFormat::Mif &&
        format != TransformFormat::Gpx)
        to = SystemOf(Datum::Wgs84);
    if (!to) return "Не указана целевая система (--to)";
    const bool fromSk63 = from && from->form == Form::Sk63;
    // --meridian and --sk63-zone are refused unless one side uses the sk63 form.
    if (!options.Sk63Flags.empty() && !fromSk63 && to->form != Form::Sk63)
        return "Параметры --meridian и --sk63-zone относятся только к виду sk63";
    if (from->form == Form::Sk63 && to->form == Form::Sk63)
        return "Вид sk63 допустим только с одной стороны";
    const SystemAndForm& sk63 = from->form == Form::Sk63 ? *from : *to;
    const bool sk63Datum = sk63.datum == Datum::Sk42 || sk63.datum == Datum::Sk95;
    if (sk63.form == Form::Sk63 && sk63Datum && !arguments.HasValue("--meridian"))
        return "Для вида sk63 нужен центральный меридиан зоны (--meridian)";
    return {};
}

// A number argument as a field of a list line: "," before the fraction becomes ".".
std::optional<std::string> NumberField(std::string_view text) {
    bool ok = true;
    common::ParseSignedReal(text, ok);
    if (!ok) return std::nullopt;
    std::string field(text);
    for (char& c : field)
        if (c == ',') c = '.';
    return field;
}

// An angle argument in any notation (cli_args.hpp) as a field of a list line.
std::optional<std::string> AngleField(std::string_view text, char positive, char negative) {
    const std::optional<common::AngleArgument> angle =
        common::ParseAngleArgument(text, positive, negative);
    if (!angle || angle->Min >= 60.0 || angle->Sec >= 60.0) return std::nullopt;
    const long double degrees =
        static_cast<long double>(angle->Deg) + angle->Min / 60.0L + angle->Sec / 3600.0L;
    // 12 decimals: what a list line carries at most (ParseSignedReal).
    const std::string magnitude =
        common::FormatFixed(false, 1, true, static_cast<double>(degrees), 12, '.');
    return angle->Negative ? "-" + magnitude : magnitude;
}

// One point given as arguments converted as the line ",V1,V2,H" of a list; prints "V1,V2,H".
int ConvertOnePoint(const SystemAndForm& from, const Chain& chain,
                    const std::vector<std::string>& values, std::ostream& out, std::ostream& err) {
    // Two values give the position, and a third gives the height.
    if (values.size() != 2 && values.size() != 3) {
        err << "Нужны два или три значения: "
            << (from.form == Form::Geodetic ? "B L [H]" : "X Y [H]") << '\n';
        return 2;
    }
    const bool geodetic = from.form == Form::Geodetic;
    const std::optional<std::string> first =
        geodetic ? AngleField(values[0], 'N', 'S') : NumberField(values[0]);
    const std::optional<std::string> second =
        geodetic ? AngleField(values[1], 'E', 'W') : NumberField(values[1]);
    // Without a third value the height is "0", which always parses.
    const std::optional<std::string> height = NumberField(values.size() == 3 ? values[2] : "0");
    const std::optional<std::string>* fields[] = {&first, &second, &height};
    // Checks only the values given, with the same indices as `fields`.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!fields[i]->has_value()) {
            err << "Недопустимое значение: \"" << common::VisibleText(values[i]) << "\"\n";
            return 2;
        }
    }
    // The name field is left empty, so the list line starts with ",".
    const std::string line = "," + *first + "," + *second + "," + *height;
    std::string result;
    // On failure the line function leaves its reason in `result`.
    if (!chain.Lines(line, result)) {
        // The values were read, but they name no point of the system: bad values, as the help says.
        err << "Недопустимая точка: " << result << '\n';
        return 2;
    }
    // Drops the leading comma of the empty name, which leaves "V1,V2,H".
    out << std::string_view(result).substr(1) << '\n';
    return 0;
}

// Scans the raw arguments up to "--", the point after which nothing is an option. Both "--preset
// N" and "--preset=N" count.
bool PresetGiven(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--preset" || arg.starts_with("--preset=")) return true;
    }
    return false;
}

}  // namespace

std::string TransformCommandLine(std::string_view program) {
    return std::string(program) +
           " transform --from СИСТЕМА[/ВИД] --to СИСТЕМА[/ВИД] ... (пересчёт между системами за\n"
           "  один шаг, см. " +
           std::string(program) + " transform --help)\n";
}

int RunTransformCommand(std::string_view program, std::span<const std::string> args,
                        const common::ConvertConsole& console) {
    std::ostream& out = console.Out;
    std::ostream& err = console.Err;
    datumer::DatumerState datums = datumer::MakeDatumerState();
    const datumer::cli::PresetFlagsResult presets =
        datumer::cli::ParsePresetFlags(args, datums, kValueNames);
    common::CommandArguments arguments;
    std::string problem =
        common::SplitCommandArguments(presets.rest, kValueNames, kFlagNames, arguments);
    // Help is printed even when the preset flags or other arguments are bad.
    if (arguments.HasFlag("--help")) {
        out << Usage(program);
        return 0;
    }
    if (!presets.ok) {
        err << presets.message << '\n';
        return 2;
    }
    ChainOptions options;
    std::optional<SystemAndForm> from, to;
    NamedSystems named;
    // --systems files load before --from and --to are read, so names resolve. A later file adds to
    // the same set. The first failure stops loading.
    for (const auto& [name, value] : arguments.Values)
        if (problem.empty() && name == "--systems")
            problem = ReadSystemsFile(common::PathFromText(value), named);
    if (problem.empty()) problem = ReadOptions(arguments, named, options, from, to);
    const bool showProgress = common::ProgressShown(arguments, err);
    // Map formats take over before any chain is built. Only then is --to known to be set, because
    // ReadOptions fails without it.
    if (const auto format = FormatOf(arguments);
        problem.empty() && format && *format != TransformFormat::PointList)
        return RunMapFormat(*format, arguments, from, *to, PresetGiven(args), datums, options,
                            showProgress, console);
    Chain chain;
    if (problem.empty())
        problem = BuildChain(*from, *to, PresetGiven(args), datums, options, chain);
    // --point takes its values from the positional arguments, so it needs no files.
    if (problem.empty() && arguments.Files.empty() && !arguments.HasFlag("--point"))
        problem = "Не указаны файлы";
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    // In --point mode the positional arguments are the point's values.
    if (arguments.HasFlag("--point"))
        return ConvertOnePoint(*from, chain, arguments.Files, out, err);
    common::PointListChoices lists;
    std::filesystem::path output;
    std::string bad = common::ReadPointListChoices(arguments, lists);
    if (bad.empty()) bad = common::ReadOutputFolder(arguments, output);
    // With --dialect or --columns the lists are tables (cli_tables.hpp).
    common::DialectChoice dialect;
    bool table = false;
    if (bad.empty()) bad = common::ReadDialectChoice(arguments, dialect, table);
    if (!bad.empty()) {
        err << bad << '\n';
        return 2;
    }
    // A single "-" streams standard input through the chain instead of reading files.
    if (arguments.Files.size() == 1 && arguments.Files.front() == "-")
        return table ? common::StreamTable(chain.Lines, dialect, lists, console)
                     : common::StreamPointList(chain.Lines, {}, lists, console);
    // Shared with the converter, which counts skipped lines across all files so the exit code can
    // reflect them.
    const auto skipped = std::make_shared<common::SkippedLines>();
    const int code = common::RunBatchCommand(
        arguments.Files,
        table ? common::CliTableConverter(chain.Lines, dialect, lists, err, skipped)
              : common::PointListConverter(chain.Lines, {}, lists, err, skipped),
        chain.Summary, showProgress, out, err, console.Signals, output);
    return common::WithSkippedLines(code, *skipped);
}

}  // namespace transform
