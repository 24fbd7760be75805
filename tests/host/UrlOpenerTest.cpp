// Opening a web address: only http and https addresses of printable characters reach the opener, and the
// opener receives the address as given, as one argument.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/UrlOpener.h"

namespace mm {
namespace {

TEST(UrlOpener, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://store.example/app/minimart?review=1#top", true},
        {"http://example.com", true},
        {"HTTPS://example.com", false},  // the scheme as written by us, lower case
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/$(reboot)", true},  // harmless: no shell ever reads it
        {"https://example.com/" + std::string(UrlOpener::MaxUrlBytes, 'a'), false},
    };
    std::vector<std::string> launched;
    UrlOpener::launch = [&](const std::string& url) {
        launched.push_back(url);
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        launched.clear();
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.opens);
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens);
        EXPECT_EQ(launched, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
    // An opener that cannot start reports the failure.
    UrlOpener::launch = [](const std::string&) { return false; };
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    UrlOpener::launch = nullptr;
}

}  // namespace
}  // namespace mm
