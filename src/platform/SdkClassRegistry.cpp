/*
 * Keeps a table from class name to factory function, filled with the built-in classes on first
 * use; all four methods work on that one table.
 */
#include "platform/SdkClassRegistry.h"

#include <map>

#include "platform/DemoSdk.h"
#include "platform/DesktopSdk.h"
#include "platform/TavroTestSdk.h"

namespace mm {
namespace {

template <class T>
std::unique_ptr<BaseSdk> Make() {
    return std::make_unique<T>();
}

// A function-local static exists before its first caller uses it, whatever the order of static
// initialisation. std::less<> allows lookups by string_view without building a string.
std::map<std::string, SdkClassRegistry::Factory, std::less<>>& Classes() {
    static std::map<std::string, SdkClassRegistry::Factory, std::less<>> classes = {
        {"mm::DesktopSdk", &Make<DesktopSdk>},
        {"mm::TavroTestSdk", &Make<TavroTestSdk>},
        {"mm::DemoSdk", &Make<DemoSdk>},
    };
    return classes;
}

}  // namespace

std::unique_ptr<BaseSdk> SdkClassRegistry::Create(std::string_view classFullName) {
    const auto it = Classes().find(classFullName);
    // An empty factory counts as a missing class here, although Contains reports its name.
    if (it == Classes().end() || !it->second) return nullptr;
    return it->second();
}

bool SdkClassRegistry::Contains(std::string_view classFullName) {
    return Classes().contains(classFullName);
}

void SdkClassRegistry::Register(std::string classFullName, Factory factory) {
    // A name already present gets the new factory.
    Classes()[std::move(classFullName)] = std::move(factory);
}

void SdkClassRegistry::Unregister(std::string_view classFullName) {
    const auto it = Classes().find(classFullName);
    if (it != Classes().end()) Classes().erase(it);
}

}  // namespace mm
