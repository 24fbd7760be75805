#pragma once
// The contract of a manager whose data is loaded while the loading scene shows: the loader runs each one's
// routine to its end, in the order the managers were attached to the singleton host.

#include <string>

#include "host/Routine.h"

namespace mm {

class ILoadDataOnLoadingScene {
public:
    virtual ~ILoadDataOnLoadingScene() = default;
    // Loads the manager's data; the loader waits until the routine ends.
    virtual Routine LoadDataAsync() = 0;
    // The manager's name in the load report.
    virtual std::string GetScriptsName() const = 0;
};

}  // namespace mm
