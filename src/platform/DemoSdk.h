#pragma once
// The fallback implementation for a channel without a binding: every operation keeps BaseSdk's default.
// Initialisation succeeds so that the facade works; no advert is ever ready.

#include "platform/BaseSdk.h"

namespace mm {

class DemoSdk final : public BaseSdk {
public:
    void InitSdk(Callback success, Callback fail) override;

protected:
    void OnCreate() override;
};

}  // namespace mm
