#pragma once
// The process-wide typed event bus: static forwards to one EventController (see there for how listeners
// are identified and how argument types are compared).
//
//   EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, this, &HUD::OnPlayerDataChange);
//   EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange,
//   InforData{E_InforDataType::Money, 12.5f});
//   EventDispatcher::RemoveListener(E_MessageType::OnPlayerDataChange, this, &HUD::OnPlayerDataChange);

#include <map>
#include <utility>

#include "framework/E_MessageType.h"
#include "framework/EventController.h"

namespace mm {

class EventDispatcher {
public:
    EventDispatcher() = delete;

    // Registers a listener: (type, object, &Class::Method), (type, &freeFunction) or (type, token, lambda).
    // Throws EventTypeMismatch when the event's listeners take other arguments.
    template <class... P>
    static void AddListener(E_MessageType type, P&&... handler) {
        Controller().AddListener(type, std::forward<P>(handler)...);
    }
    // Removes the last registration of the handler; the same forms as AddListener, and
    // RemoveListener<Args...>(type, token) for a token. Throws EventTypeMismatch like AddListener.
    template <class... A, class... P>
    static void RemoveListener(E_MessageType type, P&&... handler) {
        Controller().RemoveListener<A...>(type, std::forward<P>(handler)...);
    }
    // Calls the event's listeners with the arguments; throws EventTypeMismatch when their types differ.
    template <class... A>
    static void TriggerEvent(E_MessageType type, const A&... args) {
        Controller().TriggerEvent<A...>(type, args...);
    }

    // Removes every registration of every event.
    static void Cleanup() { Controller().Cleanup(); }
    static const std::map<E_MessageType, EventController::ListenerList>& DicMessageType() {
        return Controller().DicMessageType();
    }
    // The one controller, created on first use (so that no start-up order between units matters).
    static EventController& Controller() {
        static EventController _eventController;
        return _eventController;
    }
};

}  // namespace mm
