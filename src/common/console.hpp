#pragma once
// The tools' side of the console, which differs by platform: the arguments as the UTF-8 text the
// core reads, whether stderr is a terminal, and a console that shows the tools' UTF-8 messages
// (the Russian texts) as text. Files are never touched here: they are read and written as bytes.

#include <string>
#include <vector>

namespace common {

// The arguments of main after the program's name, as UTF-8. On Windows they are taken from the
// wide command line, so that names in any script are read whatever the console's code page.
std::vector<std::string> ToolArguments(int argc, char** argv);

// True when stderr is shown on a terminal (a progress line is then shown by default).
bool StandardErrorIsTerminal();

// While it lives, text the tools write to a console window is shown as UTF-8; the console's
// earlier setting is put back at the end. Nothing changes where the streams are files or pipes.
// One instance, in main.
class ConsoleText {
  public:
    ConsoleText();
    ~ConsoleText();
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;
};

}  // namespace common
