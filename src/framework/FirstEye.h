#pragma once
// The entry screen. Before its first frame it reports the start of loading, then waits for the start-up
// gate and asks SceneController for the shop scene through the loading scene; once the shop scene is
// active the music starts and the heads-up display is shown. The start button starts the same wait again;
// only the first to pass the gate asks for the scene.

#include "framework/E_SceneName.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"

namespace mm {

namespace ui {
class Button;
}  // namespace ui

class FirstEye final : public Component {
public:
    // The music of the shop.
    static constexpr const char* ShopMusicName = "超市bgm";

    Handle<ui::Button> btn_Start;
    // The scene to enter.
    E_SceneName SceneName = E_SceneName::Main_Game_1;

    // Starts the entry routine (once the localisation system has its locales).
    void Start() override;
    void OnDestroy() override;

    // True once this screen has asked for the scene change.
    bool sceneRequested() const { return sceneRequested_; }

private:
    Routine EnterGame();
    // What runs once the entered scene is active.
    static void OnSceneActive();

    bool sceneRequested_ = false;
    int startListener_ = 0;
};

}  // namespace mm
