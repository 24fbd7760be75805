#pragma once
// The loading scene "Loading": the loading screen "LoadingUI" with its percentage, its bar and the version,
// laid out like the entry screen.

namespace mm {
class Engine;
class Scene;
}  // namespace mm

namespace mm::content {

class LoadingScene {
public:
    static constexpr const char* Name = "Loading";

    // --- object names ---
    static constexpr const char* ScreenName = "LoadingUI";
    static constexpr const char* PercentTextName = "txt_Value";
    static constexpr const char* ProgressBarName = "progressSlider";

    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace mm::content
