#include "synthesis/Interruption.h"

#include <csignal>

namespace quelmar {

namespace {
// The only type a signal handler may write and the program read without a race.
volatile std::sig_atomic_t requestedBy = 0;
} // namespace

void requestInterruption(int signal) noexcept {
    if (requestedBy == 0)
        requestedBy = signal;
}

int interruptionSignal() noexcept {
    return requestedBy;
}

void clearInterruption() noexcept {
    requestedBy = 0;
}

} // namespace quelmar
