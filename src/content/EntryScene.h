#pragma once
// The entry scene, the first of the game: the start-up gate "TavroInit", the asset manager "AssetsManager",
// the boot "InitProject" and the entry screen "FirstEye" (a title, the gate's status line and download bar,
// and a start button), laid out for a landscape phone.

#include <functional>

namespace mm {
class Engine;
class GameObject;
class Scene;
}  // namespace mm

namespace mm::content {

class EntryScene {
public:
    static constexpr const char* Name = "Entry";

    // --- object names ---
    static constexpr const char* GateName = "TavroInit";
    static constexpr const char* AssetsManagerName = "AssetsManager";
    static constexpr const char* BootName = "InitProject";
    static constexpr const char* ScreenName = "FirstEye";
    static constexpr const char* StatusTextName = "txt_Value";
    static constexpr const char* ProgressBarName = "progressSlider";
    static constexpr const char* StartButtonName = "btn_Start";
    static constexpr const char* TitleName = "Title";

    // Adds the start-up component to the boot object. The start-up must know every manager, so it lives above
    // the content and sets this before the entry scene is built (boot::GameBoot::Register).
    static inline std::function<void(GameObject& boot)> attachBoot;

    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace mm::content
