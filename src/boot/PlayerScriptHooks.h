#pragma once
// Tells the script runner where the player stands, where it faces and what it is doing, from the global
// player reference (GameDefine::p_Control).

namespace mm::boot {

class PlayerScriptHooks {
public:
    // Sets the runner's player hooks (script::ScriptPlayer); called once when the game is registered.
    static void Install();
    // The state's enumeration name ("空手", "手拿容器", "收银", "结算").
    static const char* StateName(int state);
};

}  // namespace mm::boot
