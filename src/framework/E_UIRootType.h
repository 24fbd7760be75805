#pragma once
// Under which root of the main canvas a screen lives.

namespace mm {

enum class E_UIRootType : int {
    置顶 = 0,      // kept on top: under "KeepAboveUIRoot", never hidden by another screen's show mode
    普通窗口 = 1,  // normal panel: under "NormalUIRoot"
};

}  // namespace mm
