// The flag that Ctrl-C, Ctrl-Break and closing the console set, through the console's control
// handler. The handler runs on a thread of its own while the run goes on: it only sets the flag.
// For a closed console, a logoff or a shutdown Windows ends the process as soon as the handler
// returns, so the handler waits (at most the few seconds Windows allows) until the command has
// deleted its unfinished target and written its summary.

#include <windows.h>

#include "common/stop_record.hpp"
#include "common/stop_signals.hpp"

namespace common {
namespace {

// The numbers the POSIX build reports for the same stops, so that the exit codes agree:
// 130 for an interrupt from the keyboard, 143 for an end the session asks for.
constexpr int kInterrupt = 2;   // SIGINT
constexpr int kTerminate = 15;  // SIGTERM

std::atomic<DWORD> firstEvent{0};
std::atomic<bool> commandEnded{false};

// Windows gives a closing console 5 seconds; the rest is for the process to end.
constexpr DWORD kCloseWaitMilliseconds = 4000;
constexpr DWORD kWaitStepMilliseconds = 20;

BOOL WINAPI OnConsoleControl(DWORD event) {
    DWORD none = 0;
    firstEvent.compare_exchange_strong(none, event + 1);
    stop_record::Record(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kInterrupt
                                                                           : kTerminate);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    for (DWORD waited = 0; waited < kCloseWaitMilliseconds && !commandEnded.load();
         waited += kWaitStepMilliseconds)
        ::Sleep(kWaitStepMilliseconds);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    stop_record::Clear();
    firstEvent.store(0);
    commandEnded.store(false);
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopSignals::~StopSignals() {
    commandEnded.store(true);
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

// Windows has no SIGPIPE: a reader that went away fails the write (ERROR_NO_DATA), which the
// output's checks turn into the same quiet exit.
bool StopSignals::ReaderGone() const {
    return false;
}

std::string StopSignals::Description() const {
    switch (firstEvent.load()) {
        case 0:
            return {};
        case CTRL_C_EVENT + 1:
            return "Ctrl-C";
        case CTRL_BREAK_EVENT + 1:
            return "Ctrl-Break";
        case CTRL_CLOSE_EVENT + 1:
            return "консоль закрыта";
        case CTRL_LOGOFF_EVENT + 1:
            return "выход из системы";
        default:
            return "завершение работы Windows";
    }
}

}  // namespace common
