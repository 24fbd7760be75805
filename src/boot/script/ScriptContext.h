#pragma once
// What a command works with while a script runs: the engine, frame stepping, the log of the run and the
// program's screenshot. The program supplies the frame through a ScriptHost, so a script steps the same frame
// the program would (headless: the fixed step; windowed: events, frame, drawing).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mm {
class Engine;
}  // namespace mm

namespace mm::script {

struct ValueRead;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs one frame. False when the run cannot go on (the window was closed, the frame limit is reached).
    virtual bool StepFrame() = 0;
    // Writes the last drawn frame as a PNG; false with the reason when it cannot.
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual bool windowed() const = 0;
};

class ScriptContext {
public:
    ScriptContext(Engine& engine, ScriptHost& host) : engine_(engine), host_(host) {}

    Engine& engine() { return engine_; }
    ScriptHost& host() { return host_; }

    // --- frames ---
    // One frame; false once the run cannot go on (the command then fails with ended()'s reason).
    bool Frame();
    bool Frames(long count);
    // Steps until `done` holds, checking before each frame. False when `timeoutSeconds` of unscaled time
    // passed first or the run ended.
    bool StepUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Why the last Frame() answered false; empty while the run goes on.
    const std::string& ended() const { return ended_; }

    // --- the log of this run ---
    // The lines written since the script started (the oldest are dropped past MaxLogLines).
    const std::deque<std::string>& logLines() const { return log_; }
    void AddLogLine(std::string line);
    static constexpr std::size_t MaxLogLines = 20000;

    // --- remembered readings (`remember LABEL EXPR`) ---
    struct Remembered {
        std::shared_ptr<const ValueRead> read;
        std::string value;
    };
    void Remember(const std::string& label, Remembered r) { remembered_[label] = std::move(r); }
    // The reading remembered under the label, or nullptr.
    const Remembered* Recall(const std::string& label) const {
        const auto it = remembered_.find(label);
        return it == remembered_.end() ? nullptr : &it->second;
    }

    // The finger ids the script's touches use, clear of the mouse (0) and of real fingers (from 1 up).
    static constexpr int TapFinger = 20;
    static constexpr int StickFinger = 21;
    static constexpr int LookFinger = 22;

private:
    Engine& engine_;
    ScriptHost& host_;
    std::string ended_;
    std::deque<std::string> log_;
    std::map<std::string, Remembered> remembered_;
};

}  // namespace mm::script
