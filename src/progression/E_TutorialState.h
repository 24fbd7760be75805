#pragma once
// The steps of a new player's first day, in the order they are played. The saved step is the number as
// decimal text ("1" to "20").

#include <optional>
#include <string>
#include <string_view>

namespace mm {

enum class E_TutorialState : int {
    NULL_ = 0,            // no step (written NULL in texts)
    介绍游戏 = 1,         // introduce the game
    弹窗引导 = 2,         // pop-up guide
    视角控制 = 3,         // drag to look
    移动控制 = 4,         // walk with the joystick
    拿取盒子 = 5,         // pick up the box
    摆放货物 = 6,         // put goods on a rack
    丢弃盒子 = 7,         // throw the box away
    设置价格标签 = 8,     // set a price label
    引导开店 = 9,         // open the shop
    收银台 = 10,          // the checkout counter
    购买商品 = 11,        // order goods on the computer
    结算购物车商品 = 12,  // pay for the cart
    等待关闭商店 = 13,    // wait until the shop screen is closed
    商品派送 = 14,        // goods delivery
    结束一天 = 15,        // end the day
    结账五次 = 16,        // check out five times
    许可证 = 17,          // buy a licence
    新货架 = 18,          // new rack
    商店拓展 = 19,        // shop expansion
    引导完成 = 20,        // tutorial complete
};

inline constexpr int TutorialFirstStep = 1;
inline constexpr int TutorialLastStep = 20;

// The step's name ("视角控制"; "NULL" for 0); a value outside the enumeration gives its number.
std::string TutorialStateName(E_TutorialState state);
// A saved or typed step: its name or its number, ignoring case (for the Latin letters of "NULL") and
// blanks around it. Only defined values parse; "3x", "99", "-1" and "" do not.
std::optional<E_TutorialState> ParseTutorialState(std::string_view text);

}  // namespace mm
