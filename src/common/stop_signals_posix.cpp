// The flag the stop signals set, and the handlers that set it.

#include "common/stop_signals.hpp"

#include <signal.h>

#include <array>
#include <cstring>

namespace common {
namespace {

// Both are touched by the handler, so both must be lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<bool> stopRequested{false};
std::atomic<int> firstSignal{0};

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
    int none = 0;
    firstSignal.compare_exchange_strong(none, number);
    stopRequested.store(true);
}

void Install(int number, const struct sigaction& action) {
    if (number <= 0 || number >= NSIG || installed[number]) return;
    installed[number] = sigaction(number, &action, &earlierActions[number]) == 0;
}

}  // namespace

StopSignals::StopSignals() {
    stopRequested.store(false);
    firstSignal.store(0);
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

const std::atomic<bool>& StopSignals::Flag() const {
    return stopRequested;
}

int StopSignals::Signal() const {
    return firstSignal.load();
}

int StopSignals::ExitCode() const {
    const int number = Signal();
    return number == 0 ? 0 : 128 + number;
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
