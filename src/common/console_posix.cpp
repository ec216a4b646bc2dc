// The console of a POSIX terminal: arguments are already the bytes the user typed (UTF-8 in any
// current terminal), and the terminal shows UTF-8 as it is.

#include <unistd.h>

#include "common/console.hpp"

namespace common {

std::vector<std::string> ToolArguments(int argc, char** argv) {
    if (argc <= 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

}  // namespace common
