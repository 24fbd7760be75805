/*
 * Registrations sit in one static map from message type to a list in order of adding; sending and
 * removal look it up with find, so neither creates an entry.
 */
#include "framework/MessageCenter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/GameTool.h"

namespace mm {

void MessageCenter::Append(E_MessageType type, Registration registration) {
    Map()[type].push_back(std::move(registration));
}

void MessageCenter::RemoveLast(E_MessageType type, const EventController::HandlerKey& key) {
    const auto it = Map().find(type);
    if (it == Map().end()) return;
    CallbackList& list = it->second;
    const auto last =
        std::find_if(list.rbegin(), list.rend(), [&](const Registration& r) { return r.key == key; });
    // A reverse iterator's base() lies one element past it, hence the next(). From A, B, A the
    // last A goes, so a handler added twice needs two removals.
    if (last != list.rend()) list.erase(std::next(last).base());
}

void MessageCenter::SendMessage(E_MessageType type, const std::any& value) {
    const auto it = Map().find(type);
    if (it == Map().end()) return;
    // Callbacks may add or remove listeners during the loop; the copy keeps the iteration valid,
    // and such changes count from the next send.
    const CallbackList copy = it->second;
    for (const Registration& r : copy) {
        try {
            r.callback(value);
        } catch (const std::exception& e) {
            GameTool::LogError(
                std::runtime_error("SendMessage " + MessageTypeName(type) + " listener failed: " + e.what()));
        } catch (...) {
            GameTool::LogError(
                std::runtime_error("SendMessage " + MessageTypeName(type) + " listener failed"));
        }
    }
}

}  // namespace mm
