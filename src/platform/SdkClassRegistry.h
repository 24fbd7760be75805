#pragma once
// The implementation classes this program contains, by name: how a binding row's ClassFullName becomes an
// implementation. The classes of this build are listed in the .cpp; tests may add their own.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mm {

class BaseSdk;

class SdkClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<BaseSdk>()>;

    // A new implementation of the named class, or nullptr when the program has no such class.
    static std::unique_ptr<BaseSdk> Create(std::string_view classFullName);
    static bool Contains(std::string_view classFullName);
    static void Register(std::string classFullName, Factory factory);
    static void Unregister(std::string_view classFullName);
};

}  // namespace mm
