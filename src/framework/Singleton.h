#pragma once
// Plain singletons: the one T is created with its parameterless constructor on first access and lives for
// the rest of the run.

namespace mm {

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
};

}  // namespace mm
