#include "host/ShutdownSignals.h"

#include <signal.h>

#include <csignal>
#include <cstring>
#include <string>

#include "host/Log.h"

namespace mm {
namespace {

volatile std::sig_atomic_t arrived = 0;
bool installed = false;
bool reported = false;

extern "C" void NoteShutdownSignal(int signal) {
    arrived = signal;
}

}  // namespace

void ShutdownSignals::Install() {
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = NoteShutdownSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits (the frame pacer's sleep) resume; the loop sees the flag at its next frame.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool ShutdownSignals::Requested() {
    if (arrived == 0) return false;
    // Logged here, outside the handler, where writing is safe.
    if (!reported) {
        reported = true;
        const char* name = sigabbrev_np(arrived);
        Log::Info(std::string("Shutdown: received SIG") + (name ? name : std::to_string(arrived).c_str()) +
                  "; saving and quitting");
    }
    return true;
}

int ShutdownSignals::Signal() {
    return arrived;
}

void ShutdownSignals::ResetForTests() {
    arrived = 0;
    reported = false;
}

}  // namespace mm
