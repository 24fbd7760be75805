/*
 * Shows the program's log in a fixed set of text rows. SetShown builds the console when needed and
 * calls Show or Hide, which start and stop listening to the log. Each log line goes through OnLog
 * into the buffer and marks it dirty; Update sees the mark on the next frame and Refresh redraws
 * rows, tabs and labels from the buffer. The buttons bound in Awake change the filter, the pause
 * or the buffer and redraw at once. Buffer and dirty mark are shared with the logging threads, so
 * both are touched under the mutex.
 */
#include "menus/DebugConsole.h"

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace mm {

// --- the console of the game ---

void DebugConsole::SetShown(bool shown) {
    DebugConsole* console = current.Get();
    if (!shown) {
        if (console) console->Hide();
        return;
    }
    // Building happens on a show request; a hide request has returned by now, so hiding a console
    // that was not built creates nothing.
    if (!console && build) console = build();
    if (!console) {
        GameTool::LogWarning("调试：没有可用的调试窗口");
        return;
    }
    console->Show();
}

bool DebugConsole::IsShown() {
    const DebugConsole* console = current.Get();
    return console && console->gameObject()->activeSelf();
}

// --- component ---

void DebugConsole::Awake() {
    current.Reset(this);
    GameObject* root = gameObject();
    if (Transform* lines = GameTool::FindTheChild(root, LinesName)) {
        // Stops at the smaller of RowCount and the layout's child count; rows without a child keep
        // an empty handle, which Refresh skips.
        for (std::size_t i = 0; i < RowCount && static_cast<int>(i) < lines->ChildCount(); ++i)
            rows[i].Reset(lines->GetChild(static_cast<int>(i))->gameObject()->GetComponent<ui::Text>());
    }
    for (std::size_t i = 0; i < FilterButtonNames.size(); ++i) {
        auto* button = GameTool::TryFindTheChildComponent<ui::Button>(root, FilterButtonNames[i]);
        if (!button) continue;
        tabs[i].Reset(button->gameObject()->GetComponent<ui::Image>());
        counts[i].Reset(GameTool::TryFindTheChildComponent<ui::Text>(button->gameObject(), CountTextName));
        // The click handler holds a handle instead of a raw pointer, so a click after the console
        // is gone does nothing.
        const Handle<DebugConsole> self(this);
        const auto f = static_cast<DebugLogFilter>(i);
        button->onClick.AddListener([self, f] {
            if (DebugConsole* console = self.Get()) console->SetFilter(f);
        });
    }
    const Handle<DebugConsole> self(this);
    if (auto* pause = GameTool::TryFindTheChildComponent<ui::Button>(root, PauseButtonName))
        pause->onClick.AddListener([self] {
            if (DebugConsole* console = self.Get()) console->SetPaused(!console->Paused());
        });
    if (auto* clear = GameTool::TryFindTheChildComponent<ui::Button>(root, ClearButtonName))
        clear->onClick.AddListener([self] {
            if (DebugConsole* console = self.Get()) console->Clear();
        });
    if (auto* close = GameTool::TryFindTheChildComponent<ui::Button>(root, CloseButtonName))
        close->onClick.AddListener([self] {
            if (DebugConsole* console = self.Get()) console->Hide();
        });
    if (Transform* t = GameTool::FindTheChild(root, PauseLabelName)) pauseLabel.Reset(t->gameObject());
    if (Transform* t = GameTool::FindTheChild(root, ResumeLabelName)) resumeLabel.Reset(t->gameObject());
    emptyText.Reset(GameTool::TryFindTheChildComponent<ui::Text>(root, EmptyTextName));
}

void DebugConsole::Update() {
    bool refresh = false;
    {
        // The mark is cleared before the redraw, under the lock: a line that arrives in between
        // sets it again and is drawn on the next frame. Many lines within one frame cost one
        // redraw.
        const std::lock_guard lock(mutex);
        refresh = dirty;
        dirty = false;
    }
    if (refresh) Refresh();
}

void DebugConsole::OnDestroy() {
    StopListening();
}

// --- operations ---

void DebugConsole::Show() {
    // The guard keeps a second Show from registering another listener, which would enter each log
    // line twice.
    if (listener < 0) {
        const Handle<DebugConsole> self(this);
        listener = Log::AddListener([self](LogLevel level, std::string_view text) {
            if (DebugConsole* console = self.Get()) console->OnLog(level, text);
        });
    }
    gameObject()->SetActive(true);
    Refresh();
}

void DebugConsole::Hide() {
    StopListening();
    gameObject()->SetActive(false);
}

void DebugConsole::SetPaused(bool value) {
    // Lines logged during a pause are dropped by OnLog, so resuming does not bring them back.
    paused = value;
    Refresh();
}

void DebugConsole::Clear() {
    {
        const std::lock_guard lock(mutex);
        buffer.Clear();
    }
    Refresh();
}

void DebugConsole::SetFilter(DebugLogFilter value) {
    filter = value;
    Refresh();
}

std::vector<std::string> DebugConsole::RowTexts() const {
    std::vector<std::string> texts;
    // Refresh switches unused rows off without emptying their text, so the active check is what
    // keeps old texts out.
    for (const Handle<ui::Text>& row : rows)
        if (const ui::Text* text = row.Get(); text && text->gameObject()->activeSelf())
            texts.push_back(text->text());
    return texts;
}

// --- private ---

void DebugConsole::OnLog(LogLevel level, std::string_view text) {
    // Paused, the list stays as it is: nothing is taken.
    if (paused) return;
    const std::lock_guard lock(mutex);
    buffer.Add(level, text);
    dirty = true;
}

void DebugConsole::StopListening() {
    if (listener < 0) return;
    Log::RemoveListener(listener);
    listener = -1;
}

void DebugConsole::Refresh() {
    const std::lock_guard lock(mutex);
    std::array<std::size_t, RowCount> shown{};
    const std::size_t n = buffer.Newest(filter, shown);
    for (std::size_t i = 0; i < RowCount; ++i) {
        ui::Text* row = rows[i].Get();
        if (!row) continue;
        row->gameObject()->SetActive(i < n);
        if (i >= n) continue;
        const DebugLogBuffer::Line& line = buffer.At(shown[i]);
        row->SetText(std::string(line.Text()));
        row->SetColor(levelColors[static_cast<std::size_t>(line.level)]);
    }
    // Depends on the filter: the text also appears when the buffer holds lines but none of the
    // chosen level.
    if (ui::Text* empty = emptyText.Get()) empty->gameObject()->SetActive(n == 0);
    const int total =
        buffer.Count(LogLevel::Info) + buffer.Count(LogLevel::Warning) + buffer.Count(LogLevel::Error);
    // Same order as DebugLogFilter and the tabs. These count lines taken, not kept: after 300
    // lines the first tab says 300 while the buffer holds 256.
    const std::array<int, 4> numbers{total, buffer.Count(LogLevel::Info), buffer.Count(LogLevel::Warning),
                                     buffer.Count(LogLevel::Error)};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (ui::Text* count = counts[i].Get()) count->SetText(std::to_string(numbers[i]));
        if (ui::Image* tab = tabs[i].Get())
            tab->SetColor(static_cast<std::size_t>(filter) == i ? tabOnColor : tabOffColor);
    }
    // The two labels name what the button will do next, so exactly one of them fits each state.
    if (GameObject* label = pauseLabel.Get()) label->SetActive(!paused);
    if (GameObject* label = resumeLabel.Get()) label->SetActive(paused);
}

}  // namespace mm
