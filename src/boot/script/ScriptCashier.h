#pragma once
// The script language's words for the hired cashier and the player's energy. Their entries are in the
// value table of ScriptCommands.cpp.

#include "boot/script/ScriptCommand.h"

namespace mm::script {

// energy: the player's energy.
Reading Energy(ScriptContext& context, const Args& args);
// spent LABEL: the remembered value then minus now (two decimals): what a payment took.
Reading Spent(ScriptContext& context, const Args& args);
// worker: the cashier worker's state: none, idle, walking, working or leaving.
Reading Worker(ScriptContext& context, const Args& args);

}  // namespace mm::script
