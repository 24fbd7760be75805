#pragma once
// The layouts of the unlock notices, generic screens (UI_Simple) that carry their ids in the canvas data:
// "StorgUnlock" (more shop space) and "CounterUpGradeUnlock" (a bigger checkout). Each is a card with an
// icon, a title, a line of text and the back button "返回.btn".

#include "framework/E_UiId.h"

namespace mm {
class GameObject;
}  // namespace mm

namespace mm::content {

class NoticeScreens {
public:
    static constexpr const char* StorgUnlockName = "UI_StorgUnlock";
    static constexpr const char* CounterUpGradeUnlockName = "UI_CounterUpGradeUnlock";

    static void Register();
    // One notice screen under root with the given id, icon and texts.
    static GameObject* Build(GameObject* root, const char* name, E_UiId id, const char* icon,
                             const char* titleKey, const char* textKey);
};

}  // namespace mm::content
