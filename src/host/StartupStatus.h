#pragma once
// Whether the game's start-up failed for good (its asset catalogue or a configuration table cannot be read):
// the layers that load those report it here, and the program's main loop asks. A headless run then ends
// with exit status 1 and the reason; a windowed run keeps showing its failure text until it is closed and
// exits 1 as well.

#include <string>
#include <string_view>

namespace mm {

class StartupStatus {
public:
    StartupStatus() = delete;

    // Records the failure (the first reason is kept) and logs it as an error.
    static void Fail(std::string_view reason);
    static bool Failed();
    // The first reason given, empty while nothing failed.
    static const std::string& Reason();
    // Forgets a failure (tests).
    static void ResetForTests();
};

}  // namespace mm
