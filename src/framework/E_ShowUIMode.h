#pragma once
// What showing a screen does to the other screens (only normal panels act on it).

namespace mm {

enum class E_ShowUIMode : int {
    不处理 = 0,    // leave the others as they are
    隐藏其它 = 1,  // hide the other normal panels
    隐藏全部 = 2,  // hide every shown screen
};

}  // namespace mm
