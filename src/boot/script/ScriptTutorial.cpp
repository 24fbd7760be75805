/*
 * Answers script queries about the tutorial as text. Each reading looks up the live manager or
 * screen anew and keeps nothing between calls, so a missing object gives "none" instead of a
 * failure.
 */
#include "boot/script/ScriptTutorial.h"

#include <string>

#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "progression/NormalTutorialMenu.h"
#include "progression/TutorialManager.h"
#include "progression/UI_Tutorial.h"

namespace mm::script {
namespace {

// Returns the menu only if the tutorial screen is shown, is a UI_Tutorial and has a menu whose
// object is active in the hierarchy; otherwise nullptr, which both menu readings turn into "none".
const NormalTutorialMenu* ShownMenu() {
    const UIManager* screens = UIManager::Instance();
    if (!screens || !screens->IsShown(E_UiId::Tutorial)) return nullptr;
    const auto* screen = dynamic_cast<const UI_Tutorial*>(screens->GetUI(E_UiId::Tutorial));
    const NormalTutorialMenu* menu = screen ? screen->OnShowMenu() : nullptr;
    return menu && menu->gameObject()->activeInHierarchy() ? menu : nullptr;
}

}  // namespace

Reading TutorialStepValue(ScriptContext&, const Args&) {
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial) return Reading::Of("none");
    if (!tutorial->InTuorialState()) return Reading::Of("off");
    return Reading::Of(std::to_string(static_cast<int>(tutorial->TutorialStep())));
}

Reading TutorialMenu(ScriptContext&, const Args&) {
    const NormalTutorialMenu* menu = ShownMenu();
    return Reading::Of(menu ? std::to_string(static_cast<int>(menu->ShowInTutorialState())) : "none");
}

Reading TutorialTips(ScriptContext&, const Args&) {
    const NormalTutorialMenu* menu = ShownMenu();
    if (!menu) return Reading::Of("none");
    return Reading::Of(menu->OnHide ? "out" : "in");
}

Reading TutorialTarget(ScriptContext&, const Args&) {
    const TutorialManager* tutorial = TutorialManager::Instance();
    const GameObject* target = tutorial ? tutorial->LookTarget() : nullptr;
    const GameObject* arrow = tutorial ? tutorial->ArrowObject() : nullptr;
    if (!target) return Reading::Of("none");
    // The suffix makes a missing or inactive arrow visible: a marked "Door" then reads "Door (no
    // arrow)", so comparing for equality with "Door" also checks the arrow.
    return Reading::Of(target->name() + (arrow && arrow->activeSelf() ? "" : " (no arrow)"));
}

}  // namespace mm::script
