#pragma once
// A fresh engine with a 1280 x 720 screen and an overlay canvas at constant pixel size (1 canvas unit = 1
// pixel), plus helpers to build widgets under it.

#include <string>

#include "host/GameObject.h"
#include "host/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UiTestKit.h"
#include "support/EngineFixture.h"

namespace mm::test {

class UiFixture : public EngineFixture {
protected:
    static constexpr glm::vec2 Screen{1280.0f, 720.0f};

    void SetUp() override {
        EngineFixture::SetUp();
        Input::Clear();
        Input::SetScreenSize(Screen);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<ui::Canvas>();
        scaler = canvasObject->AddComponent<ui::CanvasScaler>();
        scaler->SetScaleMode(ui::ScaleMode::ConstantPixelSize);
        kit = std::make_unique<ui::UiTestKit>(*engine);
    }
    void TearDown() override {
        Input::Clear();
        kit.reset();
        EngineFixture::TearDown();
    }

    // A widget with a RectTransform placed at a point anchor (lower-left origin of the parent by default).
    GameObject* Widget(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                       glm::vec2 anchor = {0.0f, 0.0f}) {
        GameObject* g = GameObject::Create(name, parent ? parent : canvasObject);
        auto* r = g->AddComponent<ui::RectTransform>();
        r->Place(anchor, pos, size);
        return g;
    }
    // A widget with an Image (a raycast target).
    GameObject* Panel(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size,
                      glm::vec2 anchor = {0.0f, 0.0f}) {
        GameObject* g = Widget(name, parent, pos, size, anchor);
        g->AddComponent<ui::Image>();
        return g;
    }
    static ui::RectTransform* RectOf(GameObject* g) { return g->GetComponent<ui::RectTransform>(); }

    GameObject* canvasObject = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::CanvasScaler* scaler = nullptr;
    std::unique_ptr<ui::UiTestKit> kit;
};

}  // namespace mm::test
