/*
 * Starts an endless yoyo scale tween and kills it when the component goes.
 */
#include "shopfloor/StartAni.h"

#include "host/Transform.h"

namespace mm {

void StartAni::Start() {
    pulse_ = Tween::Scale(transform(), PulseScale, PulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

void StartAni::OnDestroy() {
    pulse_.Kill();
}

}  // namespace mm
