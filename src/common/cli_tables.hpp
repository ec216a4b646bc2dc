#pragma once
// The table format on the command line: --dialect and --columns, the converter with the point
// lists' choices, and streaming stdin to stdout.
//
//   --dialect auto|SEPARATOR[,decimal-comma|,decimal-point][,header=N]
//   --columns name,b,l,h          the role of each column (b|x, l|y, "-" carried along)

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "common/cli_convert.hpp"
#include "common/cli_point_lists.hpp"
#include "common/list_tables.hpp"

namespace common {

inline constexpr std::array<std::string_view, 2> kTableOptions = {"--dialect", "--columns"};

// Reads --dialect and --columns; `given` tells whether either was given. The message of a bad
// value, else empty.
std::string ReadDialectChoice(const CommandArguments& arguments, DialectChoice& choice,
                              bool& given);

// The table converter with the point lists' choices; the dialect of each file goes to the log
// as a warning of the file (and so to `err`).
FileConverter CliTableConverter(LineFunction inner, const DialectChoice& choice,
                                const PointListChoices& lists, std::ostream& err,
                                std::shared_ptr<SkippedLines> skipped);

// Streams stdin to stdout as a table: the dialect found is written to stderr first; a list
// whose dialect is not found exits 1 with the reason.
int StreamTable(const LineFunction& inner, const DialectChoice& choice,
                const PointListChoices& lists, const ConvertConsole& console);

// The lines of --help on the two options.
std::string_view TableChoicesHelp();

}  // namespace common
