#pragma once
// Receives the asynchronous results of the channel implementation and hands them to the facade.

namespace mm {

class TavroSdk;

class BaskSdkListener {
public:
    explicit BaskSdkListener(TavroSdk& facade) : facade_(facade) {}

    // The outcome of the rewarded video in progress.
    void OnRewardVideoCallBack(bool success);
    // The full-screen advert in progress has shown.
    void OnIntersShowCallBack();
    // Further notices by code; 0 closes the full-screen advert in progress.
    void OnExtraCallBack(int code);

private:
    TavroSdk& facade_;
};

}  // namespace mm
