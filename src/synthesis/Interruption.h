#pragma once
// A request from outside to give up the long work under way, as a terminal's Ctrl+C or a
// service manager's stop sends it. A signal handler records the signal; the long loops (the wave
// file writer) look at it between blocks and end as if cancelled, so their temporary files are
// removed on the normal way out rather than left behind by a process that simply died.

namespace quelmar {

/// Records `signal` (the first one counts). Safe to call from a signal handler.
void requestInterruption(int signal) noexcept;

/// The signal that asked to stop, or 0 while none did.
int interruptionSignal() noexcept;

/// Forgets a recorded request (for tests, and for a program that goes on after it).
void clearInterruption() noexcept;

} // namespace quelmar
