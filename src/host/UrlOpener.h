#pragma once
// Opens a web address in the desktop's default browser. Only http and https addresses of printable
// characters are opened; the desktop's opener program ("xdg-open") is started directly, without a shell,
// with the address as its one argument, so no address can run a command.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace mm {

class UrlOpener {
public:
    static constexpr std::size_t MaxUrlBytes = 2048;
    static constexpr const char* OpenerProgram = "xdg-open";

    // An http:// or https:// address with a host, no spaces or control characters, at most MaxUrlBytes.
    static bool IsOpenable(std::string_view url);
    // Opens the address; false (logged) when it is refused or the opener could not be started.
    static bool Open(std::string_view url);

    // Starts the opener with the address (the program by default); tests put a recorder in its place.
    static inline std::function<bool(const std::string& url)> launch;

private:
    static bool Launch(const std::string& url);
};

}  // namespace mm
