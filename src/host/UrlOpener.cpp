/*
 * Checks a web address and hands it to the desktop's opener as a separate process. Open runs
 * IsOpenable first, then the launch hook if one is set, otherwise Launch, which spawns the program
 * and leaves a detached thread to wait for it. From Launch, true means that the opener started,
 * not that a page appeared.
 */
#include "host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "host/Log.h"

extern char** environ;

namespace mm {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    if (url.empty() || url.size() > MaxUrlBytes) return false;
    std::string_view rest;
    if (StartsWith(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWith(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (const char c : url) {
        // Where plain char is signed, bytes from 0x80 up would be negative and be refused as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("网页：拒绝打开地址 " + Log::Quote(url));
        return false;
    }
    const std::string address(url);
    const bool started = launch ? launch(address) : Launch(address);
    if (!started) Log::Warning("网页：无法打开地址 " + Log::Quote(url));
    return started;
}

bool UrlOpener::Launch(const std::string& url) {
    std::string program = OpenerProgram;
    std::string argument = url;
    // The argument list needs writable strings and a closing null, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so strerror gets that value and not errno.
    const int error = posix_spawnp(&pid, OpenerProgram, nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("网页：") + OpenerProgram + "启动失败：" + std::strerror(error));
        return false;
    }
    // The opener hands the address to the browser and ends; its exit is collected off the game thread.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace mm
