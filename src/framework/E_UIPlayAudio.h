#pragma once
// A screen's sound setting; the base show and hide steps play nothing whatever it says.

namespace mm {

enum class E_UIPlayAudio : int {
    Play = 0,
    OnShow = 1,
    OnHide = 2,
    NoPlay = 3,
};

}  // namespace mm
