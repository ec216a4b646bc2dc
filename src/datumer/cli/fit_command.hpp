#pragma once
// datumer-cli fit: the seven parameters (or three shifts) from common points, with the report,
// the flags of preset 13 and the PROJ pipeline of the result.

#include <iosfwd>
#include <span>
#include <string>

namespace datumer::cli {

int RunFitCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace datumer::cli
