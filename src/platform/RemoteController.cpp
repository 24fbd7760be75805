/*
 * Fetches the remote control values at loading time, reports them as user properties, and forwards
 * logged errors as analytics events. Fetch starts from defaults plus the saved advert level, asks
 * the facade up to a fixed number of times, and replaces the data only when a reply passes every
 * check. It then reports what is in force and saves the level for the next start. Apart from that,
 * a log listener lives from Awake to OnDestroy and sends error lines until its quota is used up.
 */
#include "platform/RemoteController.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/PrefStore.h"
#include "platform/AnalyticsVocabulary.h"
#include "platform/TavroSdk.h"

namespace mm {
namespace {

using json = nlohmann::json;

// BuildReport addresses these by index, so their order must match the fields it adds.
constexpr const char* ReportKeys[] = {"is_show_price", "inter_show_level", "inter_show_cash_interval",
                                      "inter_show_stop_timer"};
constexpr int FailedValue = -1;
constexpr const char* FailedText = "-1";
constexpr const char* FirstPrefix = "first_";

std::int64_t NowUnixSeconds() {
    if (Engine::Exists()) return Engine::Get().clock().UnixSeconds();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The limit counts bytes, and the ellipsis comes on top of it. With limit 4, "ab云" has 5 bytes;
// bytes 4 and 3 are continuation bytes, so the cut moves back to 2 and gives "ab…".
std::string Clip(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Cut at a character boundary, so that the log stays valid UTF-8.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

// Texts are returned bare, because dumping them as JSON would add quotes and escapes to the log
// line.
std::string ValueText(const KVItems::Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return ToJson(value).dump();
}

// A whole number of a JSON member that must not be negative.
bool ReadCount(const json& doc, const char* name, int limit, int& out, std::string& problem) {
    // A missing member is no error: out keeps the default it came with. A number written as 5.0 is
    // refused, since the parser stores it as floating point.
    const auto it = doc.find(name);
    if (it == doc.end()) return true;
    if (!it->is_number_integer()) {
        problem = std::string(name) + " 不是整数";
        return false;
    }
    // Read in the wider type first, so that a value too large for int is refused by the range
    // check instead of being cut down to fit.
    const auto value = it->get<long long>();
    if (value < 0 || value > limit) {
        problem = std::string(name) + " 超出范围";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// --- RemoteControlData ---

bool RemoteControlData::IsInterShowLevel(std::string_view text) {
    if (text.empty() || text.size() > MaxInterShowLevelLength) return false;
    // entry = digits "@" digits ("," digits)*, entries separated by ";".
    enum class Want { DayDigit, DayOrAt, ListDigit, ListOrSeparator };
    // Each state names what may come next. "1@2,3;4@5" passes: day 1 with the list 2,3, then day 4
    // with the list 5. Multi-digit numbers stay in the DayOrAt or ListOrSeparator state.
    Want want = Want::DayDigit;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        switch (want) {
            case Want::DayDigit:
                if (!digit) return false;
                want = Want::DayOrAt;
                break;
            case Want::DayOrAt:
                if (c == '@') {
                    want = Want::ListDigit;
                } else if (!digit) {
                    return false;
                }
                break;
            case Want::ListDigit:
                if (!digit) return false;
                want = Want::ListOrSeparator;
                break;
            case Want::ListOrSeparator:
                if (c == ',') {
                    want = Want::ListDigit;
                } else if (c == ';') {
                    want = Want::DayDigit;
                } else if (!digit) {
                    return false;
                }
                break;
        }
    }
    // The text must end after a list digit, so "1", "1@", "1@2," and "1@2;" are all refused.
    return want == Want::ListOrSeparator;
}

bool RemoteControlData::TryParse(std::string_view text, RemoteControlData& out, std::string& problem) {
    // The last argument turns exceptions off; bad syntax comes back as a discarded value.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        problem = "不是有效的JSON";
        return false;
    }
    if (!doc.is_object()) {
        problem = "不是JSON对象";
        return false;
    }
    // Values are collected in a fresh object and moved to out only at the end, so a reply with one
    // bad member changes nothing. Absent members keep their defaults.
    RemoteControlData data;
    constexpr int AnyCount = 1 << 30;
    if (!ReadCount(doc, "is_show_price", AnyCount, data.is_show_price, problem)) return false;
    if (!ReadCount(doc, "inter_show_cash_interval", AnyCount, data.inter_show_cash_interval, problem))
        return false;
    if (!ReadCount(doc, "maximum_energy_usage_on_set_value", MaxEnergyUsageOnSetValue,
                   data.maximum_energy_usage_on_set_value, problem))
        return false;
    if (const auto it = doc.find("inter_show_stop_timer"); it != doc.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
            problem = "inter_show_stop_timer 不是非负数";
            return false;
        }
        data.inter_show_stop_timer = it->get<float>();
    }
    if (const auto it = doc.find("inter_show_level"); it != doc.end()) {
        // The type is tested first because get_ref throws when the member is not a string.
        if (!it->is_string() || !IsInterShowLevel(it->get_ref<const std::string&>())) {
            problem = "inter_show_level 格式不对";
            return false;
        }
        data.inter_show_level = it->get<std::string>();
    }
    out = std::move(data);
    return true;
}

// --- lifecycle ---

void RemoteController::Awake() {
    // The listener holds a handle, not this pointer, so a line logged after the controller is gone
    // finds nothing to call.
    const Handle<RemoteController> self(this);
    logListener_ = Log::AddListener([self](LogLevel level, std::string_view text) {
        if (RemoteController* controller = self.Get()) controller->OnLogLine(static_cast<int>(level), text);
    });
}

void RemoteController::OnDestroy() {
    // Zero means that no listener is registered, which makes a second call harmless.
    if (logListener_ != 0) Log::RemoveListener(logListener_);
    logListener_ = 0;
}

void RemoteController::ResetForTests() {
    controlData = RemoteControlData{};
    errorEventsSent = 0;
}

// --- error reporting ---

void RemoteController::OnLogLine(int level, std::string_view text) {
    if (level != static_cast<int>(LogLevel::Error)) return;
    // An error raised while an error is being sent must not send again.
    if (forwarding_) return;
    TavroSdk& sdk = TavroSdk::Instance();
    // Errors logged before a channel exists are dropped without using up the quota.
    if (!sdk.HasSdk() || errorEventsSent >= MaxErrorEvents) return;
    forwarding_ = true;
    // Counted before sending, so the quota limits attempts whatever becomes of the event.
    ++errorEventsSent;
    namespace a = analytics;
    // The program keeps no stack traces in its log; "track" is sent empty.
    sdk.Track(a::event::Game_error, KVItems{{a::key::version, std::string(a::value::Game_error_version)},
                                            {a::key::time, std::to_string(NowUnixSeconds())},
                                            {a::key::message, std::string(text)},
                                            {a::key::track, std::string()}});
    forwarding_ = false;
}

// --- loading ---

Routine RemoteController::LoadDataAsync() {
    co_await WaitFrame{};
    {
        Routine fetch = Fetch();
        co_await std::move(fetch);
    }
    // Set once the fetch has ended, whether or not it obtained a configuration.
    isInit = true;
}

Routine RemoteController::Fetch() {
    Log::Warning("云控：开始获取配置");
    // The reply arrives through a callback that may outlive this routine; it writes into shared state.
    struct Attempt {
        bool complete = false;
        std::string text;
    };
    int attempts = 0;
    bool fetched = false;
    bool refused = false;

    // Only the advert level survives between runs; the other values return to their defaults until
    // a reply sets them.
    controlData = RemoteControlData{};
    PrefStore& prefs = PrefStore::Get();
    bool savedData = false;
    if (prefs.HasKey(SaveKey)) {
        const std::string saved = prefs.GetString(SaveKey);
        // Records that the key exists, even if its text is refused below, because this decides
        // later whether the report is a first one.
        savedData = true;
        if (RemoteControlData::IsInterShowLevel(saved)) {
            controlData.inter_show_level = saved;
        } else {
            Log::Warning("云控：存档的配置【" + Clip(saved, MaxLoggedReply) + "】格式不对，使用默认值");
        }
    }

    while (true) {
        ++attempts;
        // Each attempt gets its own record, so a late reply to an earlier request cannot pass for
        // the answer to the current one.
        const auto attempt = std::make_shared<Attempt>();
        TavroSdk::Instance().RequestRemoteConfig(
            [attempt](const std::string& text) {
                attempt->text = text;
                attempt->complete = true;
            },
            AttemptTimeOut);
        // The raw pointer stays valid across the wait, since the shared pointer lives in the
        // suspended routine.
        const Attempt* waiting = attempt.get();
        co_await WaitUntil{[waiting] { return waiting->complete; }};

        // A reply that is too short leads to another request until the attempts run out, while a
        // longer one ends the loop whether it parses or not.
        if (attempt->text.size() < MinReplyLength) {
            // One line for the whole fetch: only the attempt that gives up is logged.
            if (attempts >= MaxAttempts) {
                char line[160];
                std::snprintf(line, sizeof line, "云控：第【%d】次获取配置失败，超时时长：%.2f秒", attempts,
                              static_cast<double>(AttemptTimeOut));
                Log::Warning(line);
            }
        } else {
            RemoteControlData parsed;
            std::string problem;
            if (RemoteControlData::TryParse(attempt->text, parsed, problem)) {
                Log::Warning("云控：获取云控配置内容：【" + Clip(attempt->text, MaxLoggedReply) + "】");
                controlData = std::move(parsed);
                fetched = true;
            } else {
                // The channel answered with something unusable; asking again would give the same.
                Log::Warning("云控：配置内容无法解析（" + problem + "），保留默认值：【" +
                             Clip(attempt->text, MaxLoggedReply) + "】");
                refused = true;
            }
        }
        if (attempts >= MaxAttempts || fetched || refused) break;
    }

    Log::Info(std::string("云控：获取云控配置结束【") + (fetched ? "成功" : "失败") + "】 存档数据【" +
              (savedData ? "存在" : "不存在") + "】");
    // With neither a reply nor a saved level, the report carries the failure values and their
    // first-time copies. With a saved level but no reply, it carries the values in force.
    ReportValues(!savedData, fetched || savedData);
    // Stored even after a failed fetch, so the next start finds the key and no longer reports as
    // the first.
    prefs.SetString(SaveKey, controlData.inter_show_level);
}

// --- reports ---

KVItems RemoteController::BuildReport(const RemoteControlData& data, bool success, bool firstTime) {
    KVItems items;
    if (success) {
        items.Add(ReportKeys[0], data.is_show_price);
        items.Add(ReportKeys[1], data.inter_show_level);
        items.Add(ReportKeys[2], data.inter_show_cash_interval);
        items.Add(ReportKeys[3], data.inter_show_stop_timer);
    } else {
        items.Add(ReportKeys[0], FailedValue);
        // Sent as text because the level is text on success too, which keeps the property's type
        // the same in both cases.
        items.Add(ReportKeys[1], std::string(FailedText));
        items.Add(ReportKeys[2], FailedValue);
        items.Add(ReportKeys[3], FailedValue);
    }
    if (firstTime) {
        // Walks the key table and not the items, which grow inside the loop. The found value is
        // copied into Add's parameter before the vector can reallocate. The result has eight
        // entries, the four plain ones first.
        for (const char* key : ReportKeys)
            items.Add(std::string(FirstPrefix) + key, *items.Find(key));
    }
    return items;
}

void RemoteController::ReportValues(bool firstTime, bool success) {
    Log::Info("云控：开始整理云控数据对象上报");
    const KVItems items = BuildReport(controlData, success, firstTime);
    std::string line = "云控：整理云控数据对象结束，即将上报的数据为：";
    for (const auto& [key, value] : items)
        line += "【" + key + "：" + ValueText(value) + "】";
    Log::Info(line);
    TavroSdk::Instance().TrackUserProperty(items);
    Log::Info("云控：云控数据对象上报结束");
}

}  // namespace mm
