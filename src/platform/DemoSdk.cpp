/*
 * Logs its creation and reports initialisation as successful at once, inside the InitSdk call.
 */
#include "platform/DemoSdk.h"

#include "platform/TavroSdk.h"

namespace mm {

void DemoSdk::OnCreate() {
    TavroSdk::Log("[DemoSdk] OnCreate");
}

void DemoSdk::InitSdk(Callback success, Callback /*fail*/) {
    TavroSdk::Log("[DemoSdk] InitSdk 成功！");
    if (success) success();
}

}  // namespace mm
