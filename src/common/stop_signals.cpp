// The accessors of StopSignals, the same on every platform.

#include "common/stop_signals.hpp"

#include "common/stop_record.hpp"

namespace common {

namespace stop_record {
std::atomic<bool> stopRequested{false};
std::atomic<int> firstSignal{0};
}  // namespace stop_record

const std::atomic<bool>& StopSignals::Flag() const {
    return stop_record::stopRequested;
}

int StopSignals::Signal() const {
    return stop_record::firstSignal.load();
}

int StopSignals::ExitCode() const {
    const int number = Signal();
    return number == 0 ? 0 : 128 + number;
}

}  // namespace common
