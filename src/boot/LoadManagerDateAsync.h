#pragma once
// The ordered data loading, a component on the singleton host. The loading screen runs OnManagerLoad once:
// first the data that is not loaded through the loading contract (localisation, configuration tables,
// licence state, tasks), then every manager of the host that implements ILoadDataOnLoadingScene, in the
// order they were attached. Each stage ends with a "Load_check" report; the loader then removes itself.

#include <string>

#include "framework/IManagerDataLoader.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class LoadManagerDateAsync final : public Component, public IManagerDataLoader {
public:
    // Stage names of the data loaded before the managers.
    static constexpr const char* LocalizationStage = "LocalizationManager";
    static constexpr const char* DataControllerStage = "DataController";
    static constexpr const char* UnlockDataStage = "UnlockData";
    static constexpr const char* TaskManagerStage = "TaskManager";

    // The one live loader, or nullptr.
    static LoadManagerDateAsync* instance() { return instance_.Get(); }

    // Share of the loading-contract managers loaded so far, 0 to 1.
    float process = 0.0f;
    // Seconds since the program started when the last load report was sent.
    float lastReportTime = 0.0f;

    // --- lifecycle ---
    // Becomes instance; a second loader removes itself.
    void Awake() override;
    void OnDestroy() override;

    // --- loading ---
    // The ordered data loading; ends by removing this component from the host.
    Routine OnManagerLoad() override;
    float Process() const override { return process; }

private:
    // Sends "Load_check" for part with the seconds since the last report.
    void Report(const std::string& part);

    static inline Handle<LoadManagerDateAsync> instance_;
};

}  // namespace mm
