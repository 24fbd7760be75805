/*
 * Passes each channel result straight to the facade, held by reference, which must therefore
 * outlive the listener.
 */
#include "platform/BaskSdkListener.h"

#include "platform/TavroSdk.h"

namespace mm {

void BaskSdkListener::OnRewardVideoCallBack(bool success) {
    facade_.OnRewardVideoCallBack(success);
}

void BaskSdkListener::OnIntersShowCallBack() {
    facade_.OnIntersShowCallBack();
}

void BaskSdkListener::OnExtraCallBack(int code) {
    facade_.OnExtraCallBack(code);
}

}  // namespace mm
