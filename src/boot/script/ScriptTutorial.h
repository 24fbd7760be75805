#pragma once
// The script language's words for the tutorial. Their entries are in the value table of ScriptCommands.cpp.

#include "boot/script/ScriptCommand.h"

namespace mm::script {

// tutorial: the tutorial's step (1 to 20) while it runs, `off` once it has ended, `none` without one.
Reading TutorialStepValue(ScriptContext& context, const Args& args);
// tutorial-menu: the step of the step menu shown on the tutorial screen, `none` when none is shown.
Reading TutorialMenu(ScriptContext& context, const Args& args);
// tutorial-tips: `in` when the shown step menu's tips are in view, `out` when sent away, `none` without one.
Reading TutorialTips(ScriptContext& context, const Args& args);
// tutorial-target: the name of the object the tutorial marks (outline and arrow), `none` when none.
Reading TutorialTarget(ScriptContext& context, const Args& args);

}  // namespace mm::script
