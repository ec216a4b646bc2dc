// gridwise-cli convert --format plane-keys: plane keys of "gridwise-cli fit" applied to point
// lists, over files into RECALC or from stdin to stdout, with the point-list choices of convert.
// A format of the tool alone: the keys come from a file that only the tool writes, so the batch
// screen's five formats stay as they are.

#include <array>
#include <filesystem>
#include <memory>
#include <ostream>

#include "common/cli_point_lists.hpp"
#include "common/file_access.hpp"
#include "common/fit_arguments.hpp"
#include "common/text.hpp"
#include "gridwise/cli/fit_command.hpp"
#include "gridwise/files/plane_keys.hpp"
#include "gridwise/rules/option_rules.hpp"

namespace gridwise::cli {

namespace {

constexpr std::string_view kFormatName = "plane-keys";
// The keys file is read into a buffer of this size. A file that fills the buffer is refused, so a
// keys file must be shorter than 64 KiB.
constexpr std::size_t kMaxKeysBytes = 1 << 16;

// The only value options plane-keys accepts. --format is listed so that it is split off; its value
// has already been matched by AsksForPlaneKeys.
constexpr std::array<std::string_view, 6> kValueNames = {"--format",
                                                         "--keys",
                                                         "--plane-decimals",
                                                         "--height-decimals",
                                                         common::kOutputOption,
                                                         common::kSkipLinesOption};
constexpr std::array<std::string_view, 3> kFlagNames = {"--help", common::kPointListFlags[0],
                                                        common::kPointListFlags[1]};

// Reads chunks into the fixed buffer until Read returns 0; a negative result is a read error.
// Filling the buffer is refused even when the file ends exactly there. ReadPlaneKeys then parses
// the text, and keys changes only on success.
std::string ReadKeys(const std::string& name, PlaneKeys& keys) {
    const std::filesystem::path path = common::PathFromText(name);
    std::error_code error;
    const std::unique_ptr<common::ByteSource> source = common::RealFiles().OpenSource(path, error);
    if (!source) return "Невозможно открыть файл ключей (" + common::FileCause(path, error) + ")";
    std::string text(kMaxKeysBytes, '\0');
    std::size_t size = 0;
    for (;;) {
        const std::ptrdiff_t got = source->Read(text.data() + size, text.size() - size);
        if (got < 0)
            return "Ошибка чтения файла ключей (" + common::FileCause(path, source->Error()) + ")";
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
        if (size == text.size()) return "Файл ключей длиннее 64 КБ: " + common::PathText(path);
    }
    text.resize(size);
    std::string problem;
    const std::optional<PlaneKeys> read = ReadPlaneKeys(text, problem);
    if (!read) return common::PathText(path) + ": " + problem;
    keys = *read;
    return {};
}

// PlaneDecimalsInRange is the only bound before the cast to uint8_t; the help gives 2..4.
bool ReadDecimals(std::string_view text, std::uint8_t& decimals) {
    bool ok = true;
    const std::int32_t value = common::ParseUnsignedInt(text, ok);
    if (!ok || !PlaneDecimalsInRange(value)) return false;
    decimals = static_cast<std::uint8_t>(value);
    return true;
}

}  // namespace

// Stops at "--" and accepts both "--format=plane-keys" and "--format plane-keys".
// RunConvertCommand calls it before any other parsing.
bool AsksForPlaneKeys(std::span<const std::string> args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") break;
        if (args[i] == std::string("--format=") + std::string(kFormatName)) return true;
        if (args[i] == "--format" && i + 1 < args.size() && args[i + 1] == kFormatName) return true;
    }
    return false;
}

std::string_view PlaneKeysConvertHelp() {
    return "  --format plane-keys --keys ФАЙЛ\n"
           "                              ключи gridwise-cli fit к спискам x,y,H (с\n"
           "                              --plane-decimals, --height-decimals, по умолчанию 4 и "
           "3)\n";
}

// As in convert, each step runs only while no problem has been found, and usage problems exit with
// 2. A keys file is required. Decimals default to 4 for x, y and 3 for H, and the progress line is
// off unless asked for.
int RunPlaneKeysConvert(std::span<const std::string> args, const common::ConvertConsole& console) {
    std::ostream& err = console.Err;
    common::CommandArguments arguments;
    std::string problem = common::SplitCommandArguments(
        std::vector<std::string>(args.begin(), args.end()), kValueNames, kFlagNames, arguments);
    if (arguments.HasFlag("--help")) {
        console.Out
            << "Использование: gridwise-cli convert --format plane-keys --keys ФАЙЛ\n"
               "                [--plane-decimals 2..4] [--height-decimals 2..4] ФАЙЛ... | -\n\n"
            << PlaneKeysConvertHelp() << common::PointListChoicesHelp() << '\n'
            << common::ConvertHelpTail(
                   "  gridwise-cli convert --format plane-keys --keys msk.keys pts.txt\n");
        return 0;
    }
    PlaneKeys keys;
    std::uint8_t planeDecimals = 4, heightDecimals = 3;
    bool keysGiven = false;
    // The loop stops at the first problem. Each --keys reads its file, so when several are given
    // and all read, the last one is kept.
    for (const auto& [name, value] : arguments.Values) {
        if (!problem.empty()) break;
        if (name == "--keys") {
            keysGiven = true;
            problem = ReadKeys(value, keys);
        } else if (name == "--plane-decimals" && !ReadDecimals(value, planeDecimals)) {
            problem = "Недопустимое значение параметра " + name + ": " + value;
        } else if (name == "--height-decimals" && !ReadDecimals(value, heightDecimals)) {
            problem = "Недопустимое значение параметра " + name + ": " + value;
        }
    }
    if (problem.empty() && !keysGiven) problem = "Не указан файл ключей (--keys)";
    common::PointListChoices lists;
    if (problem.empty()) problem = common::ReadPointListChoices(arguments, lists);
    std::filesystem::path output;
    if (problem.empty()) problem = common::ReadOutputFolder(arguments, output);
    if (problem.empty() && arguments.Files.empty()) problem = "Не указаны файлы";
    if (!problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    const common::LineFunction lines = PlaneKeysLines(keys, planeDecimals, heightDecimals);
    const common::LineOptions reading = common::PointListLineOptions();
    // "-" as the only file streams stdin to stdout.
    if (arguments.Files.size() == 1 && arguments.Files.front() == "-")
        return common::StreamPointList(lines, reading, lists, console);
    // Shared between the converter, which records the skipped lines, and WithSkippedLines, which
    // combines them with the batch code.
    const auto skipped = std::make_shared<common::SkippedLines>();
    const int code = common::RunBatchCommand(
        arguments.Files, common::PointListConverter(lines, reading, lists, err, skipped),
        "Плоские ключи", arguments.Progress().value_or(false), console.Out, err, console.Signals,
        output);
    return common::WithSkippedLines(code, *skipped);
}

}  // namespace gridwise::cli
