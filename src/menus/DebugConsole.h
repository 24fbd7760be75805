#pragma once
// The debug console: an overlay over the game that lists the program's log lines, coloured by level, with
// buttons to pause it, clear it and choose the level it lists. The settings screen shows and hides it.
//
// Hidden, it costs nothing: it is built on its first show, and while hidden its object is switched off (no
// frame call) and it does not follow the log (no copy of any line). Shown, it keeps the newest lines in a
// ring allocated once and refreshes its rows only in frames after new lines arrived.

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "host/Component.h"
#include "host/Log.h"
#include "host/Object.h"
#include "menus/DebugLogBuffer.h"

namespace mm {

namespace ui {
class Image;
class Text;
}  // namespace ui

class DebugConsole final : public Component {
public:
    // --- layout names ---
    static constexpr const char* Name = "DebugConsole";
    static constexpr const char* PauseButtonName = "暂停.btn";
    static constexpr const char* PauseLabelName = "暂停.label";
    static constexpr const char* ResumeLabelName = "继续.label";
    static constexpr const char* ClearButtonName = "清除.btn";
    static constexpr const char* CloseButtonName = "关闭.btn";
    static constexpr const char* EmptyTextName = "空.text";
    static constexpr const char* LinesName = "Lines";
    // The filter tabs, in DebugLogFilter order; each has a "Count" text.
    static constexpr std::array<const char*, 4> FilterButtonNames{"全部.btn", "信息.btn", "警告.btn",
                                                                  "错误.btn"};
    static constexpr const char* CountTextName = "Count";
    static constexpr std::size_t RowCount = 14;

    // --- the console of the game ---
    // Builds the console's overlay and answers its console; set by the layout.
    static inline std::function<DebugConsole*()> build;
    // Shows the console (building it the first time) or hides it.
    static void SetShown(bool shown);
    static bool IsShown();
    // The console built so far, or nullptr.
    static DebugConsole* Current() { return current.Get(); }

    // --- look (set by the layout) ---
    // Row colours by level (information, warning, error) and the filter tabs' colours.
    std::array<glm::vec4, 3> levelColors{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    glm::vec4 tabOnColor{1.0f};
    glm::vec4 tabOffColor{0.5f, 0.5f, 0.5f, 1.0f};

    // --- operations ---
    void Show();
    void Hide();
    void SetPaused(bool paused);
    bool Paused() const { return paused; }
    void Clear();
    void SetFilter(DebugLogFilter filter);
    DebugLogFilter Filter() const { return filter; }

    // --- state ---
    bool IsListening() const { return listener >= 0; }
    const DebugLogBuffer& Buffer() const { return buffer; }
    // The rows' texts as shown, top to bottom, empty rows left out.
    std::vector<std::string> RowTexts() const;

    // --- component ---
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLog(LogLevel level, std::string_view text);
    void Refresh();
    void StopListening();

    static inline Handle<DebugConsole> current;

    DebugLogBuffer buffer;
    // Lines may arrive from other threads; a line logged while the rows refresh comes back on the same one.
    mutable std::recursive_mutex mutex;
    // Lines arrived since the rows were last refreshed.
    bool dirty = true;
    bool paused = false;
    DebugLogFilter filter = DebugLogFilter::All;
    int listener = -1;
    std::array<Handle<ui::Text>, RowCount> rows;
    std::array<Handle<ui::Text>, 4> counts;
    std::array<Handle<ui::Image>, 4> tabs;
    Handle<ui::Text> emptyText;
    Handle<GameObject> pauseLabel;
    Handle<GameObject> resumeLabel;
};

}  // namespace mm
