#pragma once
// Base of everything that lives in a scene (objects and components): a unique negative instance number and
// a life token that weak handles watch, so that a handle reads empty once its target is destroyed.

#include <memory>

namespace mm {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique per run, negative, never reused.
    int GetInstanceID() const { return instanceId_; }
    // True from the moment Destroy was asked for (the object still exists until the end of the frame).
    bool IsDestroying() const { return destroying_; }

    // How many objects and components have been made so far in this run.
    static long CreatedCount();

    // The token handles hold; expires when the object is deleted.
    const std::shared_ptr<char>& lifeToken() const { return life_; }

protected:
    bool destroying_ = false;

private:
    friend class Engine;
    std::shared_ptr<char> life_;
    int instanceId_;
};

// A weak reference to an object or component: Get() answers nullptr once the target has been deleted.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_.reset();
        if (target) token_ = static_cast<const Object*>(target)->lifeToken();
    }

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace mm
