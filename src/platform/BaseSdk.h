#pragma once
// The interface of a channel implementation behind TavroSdk. OnCreate() and InitSdk are the implementation's
// own; every other operation has a harmless default (false, empty, or the failure callback) that writes one
// diagnostic line through the facade log.

#include <functional>
#include <string>
#include <vector>

#include "platform/EventLevel.h"
#include "platform/KVItems.h"

namespace mm {

class BaskSdkListener;

class BaseSdk {
public:
    using Callback = std::function<void()>;
    using FailCallback = std::function<void(const std::string& reason)>;
    using TextCallback = std::function<void(const std::string& text)>;

    BaseSdk() = default;
    virtual ~BaseSdk() = default;
    BaseSdk(const BaseSdk&) = delete;
    BaseSdk& operator=(const BaseSdk&) = delete;

    // --- creation and start-up ---
    // Stores the listener that takes the asynchronous results, then runs the implementation's OnCreate().
    void OnCreate(BaskSdkListener* listener);
    virtual void InitSdk(Callback success, Callback fail) = 0;
    virtual void Login(Callback success, Callback fail);

    // --- adverts ---
    virtual bool HasVideo();
    // Shows a rewarded video; success when it was watched to the end, fail otherwise.
    virtual void ShowVideo(const std::string& sceneName, Callback success, Callback fail);
    virtual bool HasInters();
    // Shows a full-screen advert; its showing and closing are reported through the listener.
    virtual void ShowInters();

    // --- analytics ---
    virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);
    virtual void TrackUserProperty(const KVItems& items);

    // --- remote configuration ---
    // Answers the remote configuration as text ("" when there is none).
    virtual void RequestRemoteConfig(TextCallback complete);

    // --- screen recording and sharing ---
    virtual bool CanRecord();
    virtual bool StartRecord();
    virtual bool StopRecord();
    // Seconds recorded.
    virtual float GetRecordDuration();
    virtual bool CanShareRecord();
    virtual void ShareRecord(Callback success, FailCallback fail, Callback cancel, const std::string& title,
                             const std::vector<std::string>& topics);
    virtual void ClearRecord();
    virtual void ShareApp(Callback success, Callback fail);

    // --- sidebar ---
    virtual bool IsSupportSidebar();
    virtual bool IsEnterFromSidebar();
    virtual void NavigateToSidebar(Callback success, FailCallback fail);

    // --- toast ---
    // Shows a short message; the default is the facade's own toast. Answers the toast's id.
    virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);

protected:
    virtual void OnCreate() = 0;
    BaskSdkListener* Listener() const { return listener_; }

private:
    BaskSdkListener* listener_ = nullptr;
};

}  // namespace mm
