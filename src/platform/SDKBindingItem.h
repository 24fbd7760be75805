#pragma once
// One row of the channel binding table: which implementation serves a channel.

#include <string>

namespace mm {

struct SDKBindingItem {
    // The implementation class to create, by its registered name (SdkClassRegistry).
    std::string ClassFullName;
    bool IsSupportCloudArchive = false;
    // A short channel code.
    std::string Abbreviation;
};

}  // namespace mm
