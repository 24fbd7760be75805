#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way closing its window does: the handler only notes the
// signal; the engine sees it at its next frame and asks to quit, so that the frame loop ends and the caller
// closes the preference store (the last flush) and exits normally.

namespace mm {

class ShutdownSignals {
public:
    ShutdownSignals() = delete;

    // Installs the handlers (once per process; later calls do nothing).
    static void Install();
    // A shutdown signal has arrived.
    static bool Requested();
    // The signal that arrived, or 0.
    static int Signal();
    // Forgets an arrived signal (tests).
    static void ResetForTests();
};

}  // namespace mm
