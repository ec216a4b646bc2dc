#pragma once
// What the platform's handlers record of a stop, shared by StopSignals' accessors
// (stop_signals.cpp) and the two handler files (stop_signals_posix.cpp, _windows.cpp). A handler
// touches both, so both must be lock-free.

#include <atomic>

namespace common::stop_record {

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern std::atomic<bool> stopRequested;
extern std::atomic<int> firstSignal;

// Called by a handler: keeps the first signal's number and raises the flag.
inline void Record(int number) {
    int none = 0;
    firstSignal.compare_exchange_strong(none, number);
    stopRequested.store(true);
}

// Called before the handlers are installed.
inline void Clear() {
    stopRequested.store(false);
    firstSignal.store(0);
}

}  // namespace common::stop_record
