#pragma once
// gridwise-cli fit: plane keys (Helmert or affine) from common points, with the report and,
// with --keys FILE, the keys file that "convert --format plane-keys" applies; and that convert.

#include <iosfwd>
#include <span>
#include <string>

#include "common/cli_convert.hpp"

namespace gridwise::cli {

int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// True when the convert arguments ask for --format plane-keys.
bool AsksForPlaneKeys(std::span<const std::string> args);
// convert --format plane-keys --keys FILE: the keys applied to point lists.
int RunPlaneKeysConvert(std::span<const std::string> args, const common::ConvertConsole& console);
// The line of convert's --help about it.
std::string_view PlaneKeysConvertHelp();

}  // namespace gridwise::cli
