#pragma once
// Boots the managers, on the entry scene. Before its first frame it runs the save migration, sets the frame
// rate and waits for the start-up gate; then it creates the main canvas and the singleton host
// "ComponentSingletonObj" with the managers in their fixed order, initialises the audio and screen managers
// with the canvas and starts loading the item names. Without the main canvas asset no manager is made.

#include "host/Component.h"
#include "host/GameObject.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

class InitProject final : public Component {
public:
    static constexpr int TargetFrameRate = 60;
    // The main canvas asset: the UI asset folder followed by this name.
    static constexpr const char* MainCanvasName = "Main.UI.Canvas";

    // Editor switch; nothing reads it.
    bool IsDebugMode = false;
    // The main canvas instance, filled by the boot.
    Handle<GameObject> _MainCanvas;
    // An entry-scene object activated at creation, or none.
    Handle<GameObject> startObj;

    // --- lifecycle ---
    // Activates startObj and switches the diagnostic log on.
    void Awake() override;
    // Starts the boot (once the localisation system has its locales).
    void Start() override;

private:
    void Boot();
    Routine CreateManagersWhenGateOpens();
    // Attaches the managers to the singleton host in their fixed order; each runs its own creation step as
    // it is attached.
    static void AttachManagers(GameObject* host);
};

}  // namespace mm
