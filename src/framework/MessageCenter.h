#pragma once
// A simpler bus beside EventDispatcher: each callback takes one untyped value (std::any). Handlers are
// identified like the typed bus's: (type, object, &Class::Method), (type, &freeFunction) or
// (type, token, callable). Unlike the typed bus, removing the last callback leaves an empty entry.

#include <any>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "framework/E_MessageType.h"
#include "framework/EventController.h"

namespace mm {

class MessageCenter {
public:
    using DelCallBack = std::function<void(const std::any& value)>;
    struct Registration {
        EventController::HandlerKey key;
        DelCallBack callback;
    };
    using CallbackList = std::vector<Registration>;

    MessageCenter() = delete;

    // --- registration ---
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static void AddMessageListener(E_MessageType type, C* object, M method) {
        auto* target = static_cast<typename event_detail::CallTraits<M>::Class*>(object);
        Append(type, {EventController::HandlerKey::Of(target, method),
                      [target, method](const std::any& value) { (target->*method)(value); }});
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    static void RemoveMessageListener(E_MessageType type, C* object, M method) {
        auto* target = static_cast<typename event_detail::CallTraits<M>::Class*>(object);
        RemoveLast(type, EventController::HandlerKey::Of(target, method));
    }
    static void AddMessageListener(E_MessageType type, void (*function)(const std::any&)) {
        Append(type, {EventController::HandlerKey::Of(nullptr, function), function});
    }
    static void RemoveMessageListener(E_MessageType type, void (*function)(const std::any&)) {
        RemoveLast(type, EventController::HandlerKey::Of(nullptr, function));
    }
    static void AddMessageListener(E_MessageType type, const void* token, DelCallBack callback) {
        Append(type, {EventController::HandlerKey::Token(token), std::move(callback)});
    }
    static void RemoveMessageListener(E_MessageType type, const void* token) {
        RemoveLast(type, EventController::HandlerKey::Token(token));
    }
    // Drops the event's entry.
    static void RemoveAllListenerByMessage(E_MessageType type) { Map().erase(type); }
    static void RemoveAllMessageListener() { Map().clear(); }

    // --- delivery ---
    // Calls the event's callbacks with value, in order, on a copy of the list; nothing when there are none.
    // A callback that fails is logged and the rest still run.
    static void SendMessage(E_MessageType type, const std::any& value);

    static const std::map<E_MessageType, CallbackList>& DicMessageType() { return Map(); }

private:
    static void Append(E_MessageType type, Registration registration);
    static void RemoveLast(E_MessageType type, const EventController::HandlerKey& key);
    static std::map<E_MessageType, CallbackList>& Map() {
        static std::map<E_MessageType, CallbackList> dicMessageType;
        return dicMessageType;
    }
};

}  // namespace mm
