#pragma once
// The script language's words for the customers: how many count as inside the shop, how many exist in a
// given state, who wanders and who queues, what the queued customers carry and whether they paid the
// labels' prices; and the set-up command that grants a licence (a counter level with room for more
// customers). Their entries are in the tables of ScriptCommands.cpp.

#include "boot/script/ScriptCommand.h"

namespace mm::script {

// own-licence KIND N: set-up: the licence of that family (counter, goods, space, warehouse) at level N is
// owned, as a bought one is.
Outcome OwnLicence(ScriptContext& context, const Args& args);

// in-shop: the shop's count of customers inside (the spawner's and the day's end's figure).
Reading InShop(ScriptContext& context, const Args& args);
// kept-people: characters whose walk home has ended, switched off and kept for the next the street needs.
Reading KeptPeople(ScriptContext& context, const Args& args);
// customers STATE: how many customers in the scene count as inside and are in that state (a state name
// such as 游荡 or 去排队, or * for all).
Reading Customers(ScriptContext& context, const Args& args);
// wanderer: the id of a customer strolling because the queue was full, `none` when nobody does.
Reading Wanderer(ScriptContext& context, const Args& args);
// queue-ids: the ids of the queued customers, place 0 first, joined by commas.
Reading QueueIds(ScriptContext& context, const Args& args);
// basket N: how many goods the customer at queue place N carries.
Reading Basket(ScriptContext& context, const Args& args);
// prices N: the prices those goods were taken at, in the order taken, comma-joined ("1.55,3.20").
Reading Prices(ScriptContext& context, const Args& args);
// off-label N: how many of those goods were taken at a price other than the one a shelf label of that
// product shows now (a product no label shows counts as off).
Reading OffLabel(ScriptContext& context, const Args& args);

}  // namespace mm::script
