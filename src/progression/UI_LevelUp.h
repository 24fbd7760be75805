#pragma once
// The level-up screen (LevelUp, kept on top): plays "升级" and lists the licences that become available at
// the new level, each row a link to the shop computer; a level without one lists a single "go to the shop"
// row. Rows of several level changes add up until the screen hides. It grants nothing.

#include <string>
#include <vector>

#include "framework/BaseUI.h"
#include "framework/InforData.h"
#include "host/Object.h"

namespace mm {

class Transform;
namespace ui {
class RectTransform;
}

class UI_LevelUp final : public BaseUI {
public:
    // --- layout names ---
    static constexpr const char* ListName = "Content";
    static constexpr const char* OkButtonName = "ok.btn";
    // Inside a row: its text and its button.
    static constexpr const char* RowTextName = "Text";
    static constexpr const char* RowButtonName = "Button";
    // The line under the title that names the new level.
    static constexpr const char* LevelTextName = "新等级.text";

    // --- texts ---
    static constexpr const char* SoundName = "升级";
    // "{0} unlocked" with the licence's name; "go to the shop".
    static constexpr const char* UnlockedKey = "ui.升级.已解锁";
    static constexpr const char* GoToShopKey = "ui.升级.前往商店";
    static constexpr const char* LicenceNamePrefix = "license_";
    static constexpr float ListShowDelay = 0.3f;

    // --- BaseUI ---
    void InitUiInfo() override;
    void UIInit() override;
    void ShowUI() override;
    void HideUI() override;
    void AddMessageListener() override;
    void RemoveMessageListener() override;

    // --- level changes ---
    void OnPlayerDataChange(const InforData& data);

    // --- state ---
    bool HasNewUnlock() const { return hasNewUnlock; }
    // The rows' texts, template excluded, in order.
    std::vector<std::string> RowTexts() const;
    Transform* ItemRoot() const { return itemRoot.Get(); }

    // The row text of licence id (its translated name followed by " 已解锁").
    static std::string UnlockedText(int licenceId);
    static std::string GoToShopText();

private:
    void AddRow(const std::string& text);
    GameObject* CopyRowTemplate() const;

    Handle<Transform> itemRoot;
    bool hasNewUnlock = false;
};

}  // namespace mm
