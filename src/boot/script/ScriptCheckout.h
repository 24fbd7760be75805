#pragma once
// The script language's words for the checkout: tapping an object in the 3D view (a product on the
// counter), giving change and typing the total as a player reading the register screen would, remembering
// a reading to compare later, and the checkout's state. Their entries are in the tables of
// ScriptCommands.cpp.

#include "boot/script/ScriptCommand.h"

namespace mm::script {

// tap-object PATH: presses and releases the screen point where the object is seen.
Outcome TapObject(ScriptContext& context, const Args& args);
// scan-goods [timeout S]: taps the products on the counter one after another, as they land, until the
// payment starts (S seconds at most, 60 by default).
Outcome ScanGoods(ScriptContext& context, const Args& args);
// give-change [plus D]: reads the change due on the register screen and taps the money buttons for it
// (plus D more).
Outcome GiveChange(ScriptContext& context, const Args& args);
// type-total [plus D]: reads the total on the register's card page and types it on the keypad (plus D).
Outcome TypeTotal(ScriptContext& context, const Args& args);
// take-payment: takes the payment the customer offers, as at the counter: the change due with the money
// buttons and their confirm button for cash, the total on the keypad and OK for a card.
Outcome TakePayment(ScriptContext& context, const Args& args);
// remember LABEL EXPR: keeps the value's reading now, for `gain LABEL` and `$LABEL`.
Outcome Remember(ScriptContext& context, const Args& args);

// Set-up shortcuts for what a scenario cannot yet reach by play: stock-racks N fills the layers of up to N
// racks with the first goods that fit them (as shelved deliveries would), open-shop opens the door.
Outcome StockRacks(ScriptContext& context, const Args& args);
Outcome OpenShop(ScriptContext& context, const Args& args);

// gain LABEL: the remembered value now minus then (two decimals).
Reading Gain(ScriptContext& context, const Args& args);
// queue: customers in the checkout queue.
Reading Queue(ScriptContext& context, const Args& args);
// counter: products lying on the counter.
Reading CounterGoods(ScriptContext& context, const Args& args);
// payment: the payment being taken (none, cash, card).
Reading Payment(ScriptContext& context, const Args& args);
// served: customers served today.
Reading Served(ScriptContext& context, const Args& args);

// The expected word of a condition with `$LABEL` replaced by the remembered reading.
std::string ExpandRemembered(const ScriptContext& context, const std::string& expected);

}  // namespace mm::script
