#pragma once
// The screens standing on the counter: the register screen "收银机屏幕" with its idle ("Normal"), cash
// ("Cash") and card ("Card") pages, and the card terminal's display "Pos机屏幕". Both are world-space
// canvases; the counter moves them to the screen points of the counter model it shows. Every amount is
// written with two decimals and the player's decimal separator.

#include <string>

#include <glm/vec4.hpp>

#include "customers/E_PaymentType.h"
#include "host/Component.h"
#include "host/Object.h"

namespace mm {

class Transform;
namespace ui {
class Text;
}

class CashTableScreenUI final : public Component {
public:
    // --- layout names ---
    static constexpr const char* ComputerScreenName = "收银机屏幕";
    static constexpr const char* PosScreenName = "Pos机屏幕";
    static constexpr const char* NormalPageName = "Normal";
    static constexpr const char* CashPageName = "Cash";
    static constexpr const char* CardPageName = "Card";
    static constexpr const char* NameTextName = "Name";
    static constexpr const char* PriceTextName = "Price";
    static constexpr const char* TotalTextName = "Total";
    static constexpr const char* ReceivedTextName = "ReceivedPrice";
    static constexpr const char* TotalPriceTextName = "TotalPrice";
    static constexpr const char* ChangeTextName = "ChangePrice";
    static constexpr const char* GivingTextName = "GivingPrice";
    // The given amount when the counter would accept it, and when not.
    static constexpr glm::vec4 AcceptedColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 RefusedColor{1.0f, 0.0f, 0.0f, 1.0f};

    // --- fields ---
    Handle<Transform> tf_ComputerScreen;
    Handle<Transform> tf_PosScreen;
    Handle<GameObject> obj_ScreenModeRoot[3];
    Handle<ui::Text> t_NormalNameText;
    Handle<ui::Text> t_NormalPriceText;
    Handle<ui::Text> t_NormalTotalText;
    Handle<ui::Text> t_CashReceivedPriceText;
    Handle<ui::Text> t_CashTotalPriceText;
    Handle<ui::Text> t_CashChangePriceText;
    Handle<ui::Text> t_CashGivingPriceText;
    Handle<ui::Text> t_CardTotalPriceText;
    Handle<ui::Text> t_PosTotalPriceText;

    // --- operations ---
    void SetNewScreenPos(Transform* computerRoot, Transform* posRoot);
    void SetScreenMode(E_PaymentType type);
    // name + "," + price of the product scanned last, or empty.
    void SetNormalScreen(const std::string& text);
    void SetCashScreen(float receivedCash);
    // The typed terminal input.
    void SetCardScreen(const std::string& text);
    // The page shown (None, Cash, Card).
    E_PaymentType ScreenMode() const { return mode_; }

    // "." replaced by the player's decimal separator in a text that holds exactly one.
    static std::string ReplaceDecimalSeparator(const std::string& text);

    void Awake() override;

private:
    static void SetText(const Handle<ui::Text>& text, const std::string& value);
    E_PaymentType mode_ = E_PaymentType::None;
};

}  // namespace mm
