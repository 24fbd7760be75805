/*
 * Adds an outline to an item's object on first need and runs its on/off state. LightUp refills a
 * countdown that Update drains, and once it is below zero Update calls LightDown. The keep-light
 * flag both freezes the countdown and makes LightDown return early. LightUp and LightDown fall
 * back on HightInit while there is no outline.
 */
#include "shopfloor/OutLineItem.h"

#include <algorithm>

#include "framework/GameTool.h"
#include "host/GameObject.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Outline.h"

namespace mm {

void OutLineItem::HightInit(Transform* meshTransform) {
    // Set before the search for a mesh, so a failed search is not repeated and its error is logged
    // once, even though LightUp and LightDown keep calling in here.
    if (lightHasInit) return;
    lightHasInit = true;

    GameObject* owner = meshTransform ? meshTransform->gameObject() : gameObject();
    render::MeshRenderer* mesh = owner->GetComponent<render::MeshRenderer>();
    if (!mesh) mesh = owner->GetComponentInChildren<render::MeshRenderer>(true);
    if (!mesh) {
        GameTool::LogError(
            "物品：" + owner->name() +
            " 全部节点未能找到Mesh组件，无法添加高光脚本，初始化失败，此脚本也不会再进行初始化");
        return;
    }
    m_Mesh.Reset(mesh);
    // A model built from several parts is outlined as a whole: the outline sits on the object that was
    // asked for and takes in every mesh below it, not only the first part found.
    render::Outline* outline = owner->GetOrAddComponent<render::Outline>();
    outline->SetIncludeChildren(true);
    outline->SetColor(defaultOutLineColor);
    outline->SetWidth(f_defaultOutLineWidth);
    outline->SetOn(false);
    myLight.Reset(outline);
}

bool OutLineItem::IsLightOn() const {
    const render::Outline* outline = myLight.Get();
    return outline && outline->isOn();
}

void OutLineItem::LightUp() {
    render::Outline* outline = myLight.Get();
    if (!outline) {
        HightInit(nullptr);
        return;
    }
    if (!outline->isOn()) {
        outline->SetOn(true);
        GameTool::Log("物品：" + name() + " 点亮了：");
    }
    f_lastTimeOnLook = LightHoldSeconds;
}

void OutLineItem::LightDown() {
    if (needKeepLight) return;
    render::Outline* outline = myLight.Get();
    if (!outline) {
        HightInit(nullptr);
        return;
    }
    outline->SetOn(false);
}

void OutLineItem::CancelKeepLight() {
    needKeepLight = false;
    LightDown();
}

void OutLineItem::SetHightLightShow(const glm::vec4& color, float width, bool needContinue, bool /*needOn*/,
                                    bool needSet) {
    const float clamped = std::min(width, MaxHightLightWidth);
    if (!myLight) HightInit(nullptr);
    if (render::Outline* outline = myLight.Get()) {
        outline->SetWidth(clamped);
        outline->SetColor(color);
        outline->SetOn(true);
    }
    if (needSet) {
        defaultOutLineColor = color;
        f_defaultOutLineWidth = clamped;
    }
    needKeepLight = needContinue;
}

void OutLineItem::Update() {
    if (!IsLightOn()) return;
    // The test is for strictly below zero and comes before the subtraction: with frames of 0.3 s
    // the count runs 1.0, 0.7, 0.4, 0.1, -0.2, and the fifth Update after LightUp switches the
    // outline off.
    if (f_lastTimeOnLook < 0.0f) {
        LightDown();
        return;
    }
    if (!needKeepLight) f_lastTimeOnLook -= Time::deltaTime();
}

}  // namespace mm
