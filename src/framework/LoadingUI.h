#pragma once
// The loading screen of the loading scene. When it is enabled it runs the ordered data loading (once per
// run) and then loads the scene SceneController asked for without activating it. Every frame it shows the
// progress, smoothed: the managers' data fills the first tenth of the bar and the scene load the rest. Once
// the scene is loaded and the screen has been up for at least waitTime, the scene is activated and, once it
// is active, SceneController's handler runs.

#include <string>

#include "host/Component.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/assets/SceneLoadHandle.h"

namespace mm {

namespace ui {
class Image;
class Text;
}  // namespace ui

class LoadingUI final : public Component {
public:
    // The text showing the version (empty on the publisher's Android channel).
    static constexpr const char* VersionTextName = "Version.Text";
    // Share of the bar the managers' data fills, in percent of the whole.
    static constexpr int ManagerDataPercent = 10;
    static constexpr int FullPercent = 100;
    // A smoothed value at or above this is shown as 100.
    static constexpr int SnapToFullPercent = 98;

    // --- widgets ---
    Handle<ui::Text> txt_Value;
    Handle<ui::Image> progressSlider;

    // --- state ---
    // The scene being loaded.
    std::string levelSceneName;
    // The pending load of that scene.
    SceneLoadHandle asynHandle;
    // Progress actually reached, in percent (more than 100 before the end).
    int inFactProgress = 0;
    // Progress shown, in percent.
    int showProgress = 0;
    // Seconds since the screen was enabled.
    float spareTime = 0.0f;
    // Minimum seconds the screen stays before the scene is activated.
    float waitTime = 1.0f;
    // The ordered data loading has ended.
    bool isAllManagerDataLoaded = false;

    // One smoothing step from shown towards target: half the distance, truncated, with values of
    // SnapToFullPercent or more shown as full. Nothing changes when shown is not below target.
    static int SmoothProgress(int shown, int target);

    // --- lifecycle ---
    // Shows the version.
    void Awake() override;
    // Resets the display and starts loading.
    void OnEnable() override;
    // Progress display and, at the end, scene activation.
    void Update() override;

private:
    Routine LoadRoutine();
    void ActivateScene();

    bool activationRequested_ = false;
};

}  // namespace mm
