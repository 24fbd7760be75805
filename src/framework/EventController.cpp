/*
 * Keeps the listener lists behind the typed templates of the header, which reduce each
 * registration to a key and a signature. One signature per list is what lets Deliver cast a
 * listener to its typed form.
 */
#include "framework/EventController.h"

#include <algorithm>

#include "framework/GameTool.h"

namespace mm {

void EventController::Add(E_MessageType type, std::shared_ptr<const Listener> listener) {
    // Creates the entry when it is missing. The throw below needs a non-empty list, so a refused
    // listener never leaves an empty entry behind.
    ListenerList& list = dicMessageType[type];
    if (!list.empty() && list.front()->signature != listener->signature) {
        throw EventTypeMismatch("AddListener " + MessageTypeName(type) +
                                " error: types of parameters do not match the event's listeners.");
    }
    list.push_back(std::move(listener));
}

void EventController::Remove(E_MessageType type, const HandlerKey& key, std::type_index signature) {
    const auto it = dicMessageType.find(type);
    if (it == dicMessageType.end()) return;
    ListenerList& list = it->second;
    if (!list.empty() && list.front()->signature != signature) {
        throw EventTypeMismatch("RemoveListener " + MessageTypeName(type) +
                                " error: types of parameters do not match the event's listeners.");
    }
    // The last occurrence goes: registering twice and removing once leaves the earlier registration.
    const auto last = std::find_if(list.rbegin(), list.rend(), [&](const auto& l) { return l->key == key; });
    // A reverse iterator's base lies one element further on, hence the step. Removing A from A, B,
    // A erases index 2 and leaves A, B.
    if (last != list.rend()) list.erase(std::next(last).base());
    // Dropping the empty entry makes ContainsEvent false and lets the next listener fix a new
    // argument list.
    if (list.empty()) dicMessageType.erase(it);
}

void EventController::ThrowTriggerMismatch(E_MessageType type) {
    throw EventTypeMismatch("TriggerEvent " + MessageTypeName(type) +
                            " error: types of parameters are not match.");
}

void EventController::ReportListenerFailure(E_MessageType type, const char* what) {
    GameTool::LogError(
        std::runtime_error("TriggerEvent " + MessageTypeName(type) + " listener failed: " + what));
}

}  // namespace mm
