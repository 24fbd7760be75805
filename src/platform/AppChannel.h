#pragma once
// The distribution channels a build can be made for. The game itself tests only PublisherAndroid (no
// version label on the loading screen), Douyin_Android and Douyin_IOS (screen recording); Desktop is the
// channel of the shipped desktop game, Test the one of test builds.

#include <string>

namespace mm {

enum class AppChannel : int {
    PublisherAndroid = 1,
    PublisherLite = 2,  // the light Android channel
    Google = 3,
    WeChat = 4,
    Vivo = 5,
    Test = 6,
    Oppo = 7,
    Huawei = 8,
    Bilibili = 9,
    IOS_Mainland = 10,
    IOS_Overseas = 11,
    Kuaishou_Android = 12,
    Kuaishou_Web = 13,
    Xiaomi = 14,
    Honor = 15,
    TapTap = 16,
    Alipay = 17,
    Douyin_Android = 18,
    Douyin_IOS = 19,
    Baidu = 20,
    QQ = 21,
    Meizu = 22,
    Samsung = 23,
    Amazon = 24,
    Web = 25,
    Desktop = 26,
};

// The identifier as text ("Desktop"); a value outside the enumeration gives its number.
std::string AppChannelName(AppChannel channel);

}  // namespace mm
