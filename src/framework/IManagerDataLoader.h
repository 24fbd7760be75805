#pragma once
// The ordered data loading as the loading screen sees it. The loader itself must know every manager, so it
// lives in the boot layer; it registers here while it is alive, and the loading screen asks for it by this
// interface only.

#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class IManagerDataLoader {
public:
    virtual ~IManagerDataLoader() = default;

    // The live loader, or nullptr once it has removed itself (or before it exists).
    static IManagerDataLoader* Current();

    // The ordered data loading; the loader removes itself when it ends.
    virtual Routine OnManagerLoad() = 0;
    // Share of the managers' data loaded so far, 0 to 1.
    virtual float Process() const = 0;

protected:
    // Called by the loader when it becomes the live one, and with nullptr when it goes.
    static void SetCurrent(Component* loader) { current_.Reset(loader); }

private:
    static inline Handle<Component> current_;
};

inline IManagerDataLoader* IManagerDataLoader::Current() {
    Component* loader = current_.Get();
    return loader ? dynamic_cast<IManagerDataLoader*>(loader) : nullptr;
}

}  // namespace mm
