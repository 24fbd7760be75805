#pragma once
// The registrations of the typed event bus: for each E_MessageType an ordered list of listeners that all
// take the same 0 to 4 arguments. The first listener of an empty entry fixes the entry's argument list; a
// listener or a trigger with other argument types is refused with EventTypeMismatch.
//
// Listeners are identified so that they can be removed again:
//   AddListener(type, this, &HUD::OnPlayerDataChange);     // a member function bound to an object
//   AddListener(type, &OnTipShown);                        // a free function
//   AddListener(type, this, [this](int id) { ... });       // any callable, identified by a token
//   RemoveListener<int>(type, this);                       // ... removed by its token and argument types
// Two registrations are the same handler when they bind the same function to the same object (for tokens:
// the same token and argument types).
//
// Argument types are compared exactly after dropping references and const; text arguments (const char*,
// std::string_view, std::string) all count as std::string. Triggering UpdateProductPrice (int, float) with a
// double price is a mismatch: write TriggerEvent<int, float>(...) to convert at the call.

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/E_MessageType.h"

namespace mm {

// The bus's one error to its caller: argument types that differ from those of the event's listeners.
class EventTypeMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace event_detail {

template <class T>
struct Normalized {
    using type = T;
};
template <>
struct Normalized<const char*> {
    using type = std::string;
};
template <>
struct Normalized<char*> {
    using type = std::string;
};
template <>
struct Normalized<std::string_view> {
    using type = std::string;
};

// The type an argument is delivered and compared as.
template <class T>
using Arg = typename Normalized<std::decay_t<T>>::type;

template <class T>
decltype(auto) Normalize(const T& value) {
    if constexpr (std::is_same_v<Arg<T>, std::decay_t<T>>) {
        return (value);  // by reference, no copy
    } else {
        return std::string(value);
    }
}

// Argument lists of member functions, free functions and function objects.
template <class M>
struct CallTraits;
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) const> {
    using Class = const C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) noexcept> {
    using Class = C;
    using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallTraits<R (C::*)(A...) const noexcept> {
    using Class = const C;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallTraits<R (*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallTraits<R (*)(A...) noexcept> {
    using Args = std::tuple<A...>;
};

template <class F>
concept FunctionObject = requires {
    &F::operator();
};

template <class T>
constexpr bool AcceptableParameter =
    !std::is_lvalue_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>;

}  // namespace event_detail

class EventController {
public:
    static constexpr std::size_t MaxArguments = 4;

    // --- listener identity ---
    // The bound object (or token) plus a copy of the function pointer that was registered.
    class HandlerKey {
    public:
        template <class P>
        static HandlerKey Of(const void* object, P callable) {
            static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= StorageSize);
            HandlerKey key;
            key.object_ = object;
            key.type_ = &typeid(P);
            std::memcpy(key.bytes_, &callable, sizeof(P));
            key.same_ = &Same<P>;
            return key;
        }
        // A callable identified by its token alone.
        static HandlerKey Token(const void* token) { return Of(token, nullptr); }

        // Same object and the same function. (Pointers to virtual members compare as the compiler decides.)
        bool operator==(const HandlerKey& other) const {
            return object_ == other.object_ && *type_ == *other.type_ && same_(bytes_, other.bytes_);
        }

    private:
        static constexpr std::size_t StorageSize = 32;
        template <class P>
        static bool Same(const unsigned char* a, const unsigned char* b) {
            P x;
            P y;
            std::memcpy(&x, a, sizeof(P));
            std::memcpy(&y, b, sizeof(P));
            return x == y;
        }

        const void* object_ = nullptr;
        const std::type_info* type_ = &typeid(void);
        alignas(std::max_align_t) unsigned char bytes_[StorageSize] = {};
        bool (*same_)(const unsigned char*, const unsigned char*) = nullptr;
    };

    // One registration: who it is, the argument list it takes and (in TypedListener) the callable.
    struct Listener {
        Listener(HandlerKey k, std::type_index s) : key(k), signature(s) {}
        virtual ~Listener() = default;
        HandlerKey key;
        std::type_index signature;
    };
    template <class... D>
    struct TypedListener final : Listener {
        TypedListener(HandlerKey k, std::function<void(const D&...)> f)
            : Listener(k, SignatureOf<D...>()), fn(std::move(f)) {}
        std::function<void(const D&...)> fn;
    };
    using ListenerList = std::vector<std::shared_ptr<const Listener>>;

    // The argument list (after normalisation) as one comparable type.
    template <class... D>
    static std::type_index SignatureOf() {
        return std::type_index(typeid(std::tuple<D...>));
    }

    // --- registration ---
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(E_MessageType type, C* object, M method) {
        using Traits = event_detail::CallTraits<M>;
        auto* target = static_cast<typename Traits::Class*>(object);
        AddBound(type, HandlerKey::Of(target, method), target, method,
                 static_cast<typename Traits::Args*>(nullptr));
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(E_MessageType type, C* object, M method) {
        using Traits = event_detail::CallTraits<M>;
        auto* target = static_cast<typename Traits::Class*>(object);
        RemoveTyped(type, HandlerKey::Of(target, method), static_cast<typename Traits::Args*>(nullptr));
    }

    template <class F>
    requires std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>
    void AddListener(E_MessageType type, F function) {
        AddFunction(type, HandlerKey::Of(nullptr, function), function,
                    static_cast<typename event_detail::CallTraits<F>::Args*>(nullptr));
    }
    template <class F>
    requires std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>
    void RemoveListener(E_MessageType type, F function) {
        RemoveTyped(type, HandlerKey::Of(nullptr, function),
                    static_cast<typename event_detail::CallTraits<F>::Args*>(nullptr));
    }

    // A function object (a lambda with fixed parameter types) registered under a token of the caller's.
    template <class F>
    requires event_detail::FunctionObject<std::decay_t<F>>
    void AddListener(E_MessageType type, const void* token, F&& function) {
        using Args = typename event_detail::CallTraits<decltype(&std::decay_t<F>::operator())>::Args;
        AddFunction(type, HandlerKey::Token(token), std::forward<F>(function), static_cast<Args*>(nullptr));
    }
    template <class F>
    requires event_detail::FunctionObject<std::decay_t<F>>
    void RemoveListener(E_MessageType type, const void* token, const F& /*function*/) {
        using Args = typename event_detail::CallTraits<decltype(&std::decay_t<F>::operator())>::Args;
        RemoveTyped(type, HandlerKey::Token(token), static_cast<Args*>(nullptr));
    }
    // Removes the registration of a token; A... are the argument types the callable takes.
    template <class... A>
    void RemoveListener(E_MessageType type, const void* token) {
        RemoveTyped(type, HandlerKey::Token(token), static_cast<std::tuple<A...>*>(nullptr));
    }

    // --- delivery ---
    // Calls the event's listeners, in order, on a copy of the list. A listener whose argument list differs
    // raises EventTypeMismatch and the rest are not called; a listener that fails is logged and skipped.
    template <class... A>
    void TriggerEvent(E_MessageType type, const A&... args) {
        static_assert(sizeof...(A) <= MaxArguments, "events carry at most four arguments");
        Deliver<event_detail::Arg<A>...>(type, event_detail::Normalize(args)...);
    }

    // --- the map ---
    bool ContainsEvent(E_MessageType type) const { return dicMessageType.contains(type); }
    // Removes every registration of every event.
    void ClearAllListener() { dicMessageType.clear(); }
    void Cleanup() { ClearAllListener(); }
    const std::map<E_MessageType, ListenerList>& DicMessageType() const { return dicMessageType; }

private:
    template <class C, class M, class... A>
    void AddBound(E_MessageType type, const HandlerKey& key, C* target, M method, std::tuple<A...>*) {
        static_assert(sizeof...(A) <= MaxArguments, "events carry at most four arguments");
        static_assert((event_detail::AcceptableParameter<A> && ...),
                      "listeners take their arguments by value or const&");
        std::function<void(const event_detail::Arg<A>&...)> fn =
            [target, method](const event_detail::Arg<A>&... a) { (target->*method)(a...); };
        Add(type, std::make_shared<const TypedListener<event_detail::Arg<A>...>>(key, std::move(fn)));
    }

    template <class F, class... A>
    void AddFunction(E_MessageType type, const HandlerKey& key, F&& function, std::tuple<A...>*) {
        static_assert(sizeof...(A) <= MaxArguments, "events carry at most four arguments");
        static_assert((event_detail::AcceptableParameter<A> && ...),
                      "listeners take their arguments by value or const&");
        std::function<void(const event_detail::Arg<A>&...)> fn =
            [f = std::forward<F>(function)](const event_detail::Arg<A>&... a) mutable { f(a...); };
        Add(type, std::make_shared<const TypedListener<event_detail::Arg<A>...>>(key, std::move(fn)));
    }

    template <class... A>
    void RemoveTyped(E_MessageType type, const HandlerKey& key, std::tuple<A...>*) {
        Remove(type, key, SignatureOf<event_detail::Arg<A>...>());
    }

    template <class... D>
    void Deliver(E_MessageType type, const D&... args) {
        if (!ContainsEvent(type)) return;
        const ListenerList copy = dicMessageType.at(type);
        const std::type_index signature = SignatureOf<D...>();
        for (const auto& listener : copy) {
            if (listener->signature != signature) ThrowTriggerMismatch(type);
            const auto& typed = static_cast<const TypedListener<D...>&>(*listener);
            try {
                typed.fn(args...);
            } catch (const std::exception& e) {
                ReportListenerFailure(type, e.what());
            } catch (...) {
                ReportListenerFailure(type, "unknown error");
            }
        }
    }

    void Add(E_MessageType type, std::shared_ptr<const Listener> listener);
    void Remove(E_MessageType type, const HandlerKey& key, std::type_index signature);
    [[noreturn]] static void ThrowTriggerMismatch(E_MessageType type);
    static void ReportListenerFailure(E_MessageType type, const char* what);

    std::map<E_MessageType, ListenerList> dicMessageType;
};

}  // namespace mm
