/*
 * Parses the arguments of the fit command into option values, excluded names, the --json flag and
 * the file names, and returns the message of the first problem, or an empty string when the
 * arguments are usable. After an empty result the file list holds one or two names, which is what
 * ReadFitPoints takes: one file of common points, or two point lists to be paired. FitHelpAsked
 * looks for a help flag on its own, stopping at "--" just as the parser does.
 */
#include "common/fit_arguments.hpp"

#include <algorithm>
#include <filesystem>

#include "common/cli_args.hpp"
#include "common/file_access.hpp"

namespace common {

namespace {

// Splits a comma-separated value and drops empty pieces, so "a,,b," adds a and b. When no comma is
// left, `comma - start` wraps around and substr takes the rest of the text.
void AddExcluded(std::string_view names, std::vector<std::string>& excluded) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = names.find(',', start);
        const std::string_view name = names.substr(start, comma - start);
        if (!name.empty()) excluded.emplace_back(name);
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace

std::string ReadFitArguments(std::span<const std::string> args,
                             std::span<const std::string_view> valueOptions,
                             std::string_view program, FitArguments& arguments) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--" ends option parsing: every later argument is a file, even one that starts with a
        // dash.
        if (arg == "--") {
            arguments.Files.insert(arguments.Files.end(), args.begin() + static_cast<long>(i) + 1,
                                   args.end());
            break;
        }
        // The name is the part before '=', or the whole argument. A value comes after '=' or from
        // the next argument, which is then used up, so "--exclude=a,b" and "--exclude a,b" are
        // read the same way.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const bool own =
            std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end();
        if (own || name == "--exclude") {
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return "Флаг " + name + " требует значения";
            }
            // --exclude may be given several times and its names add up. Any other value option
            // given twice is refused.
            if (!own) {
                AddExcluded(value, arguments.Excluded);
                continue;
            }
            for (const auto& earlier : arguments.Values)
                if (earlier.first == name) return RepeatedOption(name);
            arguments.Values.emplace_back(name, std::move(value));
        } else if (arg == "--json") {
            arguments.Json = true;
        } else if (arg.starts_with("-") && arg != "-" && !LooksLikeNegativeNumber(arg)) {
            return "Неизвестный флаг: " + arg;
        } else {
            arguments.Files.push_back(arg);
        }
    }
    // The file count is checked only after every argument has been read, including the ones after
    // "--".
    if (arguments.Files.empty() || arguments.Files.size() > 2) {
        return "Нужен файл общих точек или два списка точек (см. " + std::string(program) +
               " fit --help)";
    }
    return {};
}

// A help flag counts only before "--", so "a -- --help" does not ask for help.
bool FitHelpAsked(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

// One file is read as common points. Otherwise the first two files are paired.
CommonPointsRead ReadFitPoints(const std::vector<std::string>& files, CoordinateNames names) {
    if (files.size() == 1) return ReadCommonPoints(PathFromText(files[0]), names);
    return PairPointLists(PathFromText(files[0]), PathFromText(files[1]), names);
}

}  // namespace common
