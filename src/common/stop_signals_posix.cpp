// The handlers that set the stop flag (stop_record.hpp) on POSIX systems.

#include "common/stop_signals.hpp"

#include <signal.h>

#include <array>
#include <cstring>

#include "common/stop_record.hpp"

namespace common {
namespace {

// Every signal that ends a process by default and may be caught, except those that report a
// fault of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT): a
// handler that returns would only meet the fault again. The real-time signals end a process by
// default too and are added in the constructor.
constexpr std::array kStopSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM, SIGUSR1,
    SIGUSR2,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
std::array<struct sigaction, NSIG> earlierActions{};
std::array<bool, NSIG> installed{};

extern "C" void OnStopSignal(int number) {
    stop_record::Record(number);
}

void Install(int number, const struct sigaction& action) {
    if (number <= 0 || number >= NSIG || installed[number]) return;
    installed[number] = sigaction(number, &action, &earlierActions[number]) == 0;
}

}  // namespace

StopSignals::StopSignals() {
    stop_record::Clear();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting read must return
    for (const int number : kStopSignals) Install(number, action);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) Install(number, action);
}

StopSignals::~StopSignals() {
    for (int number = 1; number < NSIG; ++number) {
        if (!installed[number]) continue;
        sigaction(number, &earlierActions[number], nullptr);
        installed[number] = false;
    }
}

bool StopSignals::ReaderGone() const {
    return Signal() == SIGPIPE;
}

std::string StopSignals::Description() const {
    const int number = Signal();
    if (number == 0) return {};
    const char* text = strsignal(number);
    return text != nullptr ? text : "signal " + std::to_string(number);
}

}  // namespace common
