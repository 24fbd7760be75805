/*
 * Turns a channel value into the text of its enumerator, with the bare number as the fallback for
 * values that have no name.
 */
#include "platform/AppChannel.h"

namespace mm {

std::string AppChannelName(AppChannel channel) {
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // channel without a case. The texts are written by hand and do not follow a renamed enumerator
    // by themselves.
    switch (channel) {
        case AppChannel::PublisherAndroid:
            return "PublisherAndroid";
        case AppChannel::PublisherLite:
            return "PublisherLite";
        case AppChannel::Google:
            return "Google";
        case AppChannel::WeChat:
            return "WeChat";
        case AppChannel::Vivo:
            return "Vivo";
        case AppChannel::Test:
            return "Test";
        case AppChannel::Oppo:
            return "Oppo";
        case AppChannel::Huawei:
            return "Huawei";
        case AppChannel::Bilibili:
            return "Bilibili";
        case AppChannel::IOS_Mainland:
            return "IOS_Mainland";
        case AppChannel::IOS_Overseas:
            return "IOS_Overseas";
        case AppChannel::Kuaishou_Android:
            return "Kuaishou_Android";
        case AppChannel::Kuaishou_Web:
            return "Kuaishou_Web";
        case AppChannel::Xiaomi:
            return "Xiaomi";
        case AppChannel::Honor:
            return "Honor";
        case AppChannel::TapTap:
            return "TapTap";
        case AppChannel::Alipay:
            return "Alipay";
        case AppChannel::Douyin_Android:
            return "Douyin_Android";
        case AppChannel::Douyin_IOS:
            return "Douyin_IOS";
        case AppChannel::Baidu:
            return "Baidu";
        case AppChannel::QQ:
            return "QQ";
        case AppChannel::Meizu:
            return "Meizu";
        case AppChannel::Samsung:
            return "Samsung";
        case AppChannel::Amazon:
            return "Amazon";
        case AppChannel::Web:
            return "Web";
        case AppChannel::Desktop:
            return "Desktop";
    }
    // Reached only by a value cast from outside the enumeration: 99, for example, gives "99". The
    // caller therefore gets a non-empty text for such a value too.
    return std::to_string(static_cast<int>(channel));
}

}  // namespace mm
