#pragma once
// Every signal that would end the process (SIGHUP of a closed terminal, SIGINT, SIGQUIT, SIGTERM,
// SIGPIPE, SIGUSR1, SIGALRM, ...) stops a command-line run the way "Прервать" stops the window's,
// but at once, in the middle of a file: the handler only sets a flag, the line loop reads it
// before every line, gives the file up and deletes its unfinished target. The command then ends
// with 128 + the signal's number, as a shell reports a process the signal ended: 129 for SIGHUP,
// 130 for SIGINT, 131 for SIGQUIT, 141 for SIGPIPE, 143 for SIGTERM. A reader that went away
// (SIGPIPE) is told nothing: it reads no more.
//
// The handlers are installed without SA_RESTART, so that a read of a terminal or a pipe that
// waits for input returns when the signal arrives.
//
// On Windows the console's Ctrl-C and Ctrl-Break stand for SIGINT (130), closing the console, a
// logoff or a shutdown for SIGTERM (143).

#include <atomic>
#include <string>

namespace common {

// The exit code of a command whose reader closed the pipe, as a shell reports SIGPIPE.
inline constexpr int kClosedPipeExitCode = 141;

class StopSignals {
  public:
    // Installs the handlers; the destructor puts the earlier ones back. One instance at a time.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Set once any of the signals arrived.
    const std::atomic<bool>& Flag() const;
    // The first signal that arrived; 0 while none did.
    int Signal() const;
    // 128 + Signal(), or 0 while no signal arrived.
    int ExitCode() const;
    // True when the stop came from a reader that closed its pipe: the command ends quietly.
    bool ReaderGone() const;
    // The system's name of the signal that arrived ("Interrupt"), empty while none did.
    std::string Description() const;
};

}  // namespace common
