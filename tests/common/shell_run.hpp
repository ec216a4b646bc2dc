#pragma once
// Shell runs of the command-line tools for their end-to-end tests (POSIX: bash and wait status).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_folder.hpp"

namespace testfiles {

// `text` in single quotes for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// What a shell command line exited with and wrote.
struct ShellRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `command` with bash (a failing step of a pipe fails it) in `directory`, `input` on its
// stdin; its stdin, stdout and stderr pass through files in `scratch`.
inline ShellRun RunShell(const std::string& command, const std::string& input,
                         const std::filesystem::path& scratch,
                         const std::filesystem::path& directory = ".") {
    WriteBytes(scratch / "stdin", input);
    const std::string line = "cd " + ShellQuoted(directory.string()) + " && bash -o pipefail -c " +
                             ShellQuoted(command) + " < " +
                             ShellQuoted((scratch / "stdin").string()) + " > " +
                             ShellQuoted((scratch / "stdout").string()) + " 2> " +
                             ShellQuoted((scratch / "stderr").string());
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(scratch / "stdout"),
            ReadBytes(scratch / "stderr")};
}

}  // namespace testfiles
