#pragma once
// How the customer at the counter pays; the values travel with SwitchCounterUIPanel.

namespace mm {

enum class E_PaymentType : int {
    None = 0,  // no payment is being taken
    Cash = 1,  // notes and coins; the player hands back change
    Card = 2,  // the player types the total on the terminal
};

}  // namespace mm
