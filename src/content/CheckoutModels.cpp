#include "content/CheckoutModels.h"

#include <array>

#include "content/ModelKit.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "customers/CashTableScreenUI.h"
#include "customers/MoneyTable.h"
#include "customers/SettlementManager.h"
#include "data/InvariantNumber.h"
#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/assets/ContentRegistry.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"

namespace mm::content {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using render::PrimitiveType;
namespace pal = palette;
using Screen = CashTableScreenUI;

// The register screen: 640 x 400 canvas units on a 0.32 x 0.2 m face.
constexpr vec2 ComputerScreenSize{640.0f, 400.0f};
constexpr float ComputerUnits = 0.0005f;
// The terminal display: 300 x 130 units on 0.09 x 0.039 m.
constexpr vec2 PosScreenSize{300.0f, 160.0f};
constexpr float PosUnits = 0.0004f;
constexpr vec4 ScreenInk{0.06f, 0.16f, 0.18f, 1.0f};
constexpr vec4 ScreenLine{0.16f, 0.52f, 0.55f, 1.0f};
constexpr vec4 TerminalFace{0.70f, 0.86f, 0.70f, 1.0f};

// The money: colours per value.
struct MoneyLook {
    float value;
    bool coin;
    vec4 colour;
    vec4 mark;
};
constexpr std::array<MoneyLook, 10> Money{{
    {50.0f, false, {0.93f, 0.55f, 0.26f, 1.0f}, {0.70f, 0.30f, 0.12f, 1.0f}},
    {20.0f, false, {0.50f, 0.74f, 0.52f, 1.0f}, {0.22f, 0.45f, 0.27f, 1.0f}},
    {10.0f, false, {0.50f, 0.66f, 0.88f, 1.0f}, {0.20f, 0.35f, 0.62f, 1.0f}},
    {5.0f, false, {0.74f, 0.56f, 0.80f, 1.0f}, {0.45f, 0.26f, 0.52f, 1.0f}},
    {1.0f, false, {0.82f, 0.80f, 0.62f, 1.0f}, {0.50f, 0.48f, 0.32f, 1.0f}},
    {0.5f, true, {0.90f, 0.74f, 0.30f, 1.0f}, {0.74f, 0.58f, 0.20f, 1.0f}},
    {0.25f, true, {0.80f, 0.81f, 0.83f, 1.0f}, {0.62f, 0.63f, 0.66f, 1.0f}},
    {0.1f, true, {0.76f, 0.77f, 0.80f, 1.0f}, {0.58f, 0.59f, 0.62f, 1.0f}},
    {0.05f, true, {0.72f, 0.73f, 0.76f, 1.0f}, {0.55f, 0.56f, 0.59f, 1.0f}},
    {0.01f, true, {0.76f, 0.46f, 0.30f, 1.0f}, {0.58f, 0.32f, 0.20f, 1.0f}},
}};

ui::Text* AddLine(GameObject* parent, const std::string& name, const std::string& text, float size,
                  const vec4& colour, ui::TextAnchor anchor, vec2 at, vec2 box, bool bold = true) {
    ui::Text* t = UiKit::AddText(parent, name, text, size, colour, anchor,
                                 bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    // Right-aligned amounts keep to their box; the others may run past it.
    if (anchor != ui::TextAnchor::MiddleRight) t->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    t->rectTransform()->Place({0.0f, 1.0f}, at, box);
    return t;
}

ui::Text* AddLabel(GameObject* parent, const std::string& key, float size, const vec4& colour,
                   ui::TextAnchor anchor, vec2 at, vec2 box) {
    ui::Text* t = UiKit::AddLocalizedText(parent, "Label", key, size, colour, anchor, ui::FontStyle::Bold);
    t->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    t->rectTransform()->Place({0.0f, 1.0f}, at, box);
    return t;
}

GameObject* AddPage(GameObject* screen, const char* name) {
    GameObject* page = GameObject::Create(name, screen);
    page->AddComponent<ui::RectTransform>()->FillParent();
    return page;
}

// A labelled amount row of the register screen: label on the left, the amount on the right.
void AddRow(GameObject* page, const char* labelKey, const char* valueName, float y, float size) {
    AddLabel(page, labelKey, 34.0f, pal::Cream, ui::TextAnchor::MiddleLeft, {170.0f, -y}, {300.0f, 56.0f});
    AddLine(page, valueName, "0.00", size, pal::White, ui::TextAnchor::MiddleRight, {470.0f, -y},
            {300.0f, 60.0f});
}

// "收银机屏幕": a world canvas with its frame, brand bar and three pages.
// A world screen: a holder the counter moves to a screen point (at unit scale) and the canvas in it, whose
// scale turns canvas units into metres.
GameObject* WorldCanvas(GameObject* parent, const char* name, vec2 size, float units) {
    GameObject* holder = GameObject::Create(name, parent);
    GameObject* screen = GameObject::Create("Canvas", holder);
    screen->AddComponent<ui::RectTransform>();
    screen->AddComponent<ui::Canvas>()->SetWorldSize(size, units);
    return screen;
}

GameObject* BuildComputerScreen(GameObject* parent) {
    GameObject* screen = WorldCanvas(parent, Screen::ComputerScreenName, ComputerScreenSize, ComputerUnits);
    ui::Image* face = UiKit::AddImage(screen, "Face", ScreenInk, 18.0f);
    face->rectTransform()->FillParent();
    ui::Image* bar = UiKit::AddImage(screen, "Bar", ScreenLine, 18.0f);
    bar->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -34.0f}, {620.0f, 56.0f});
    AddLabel(screen, "ui.收银.屏幕.欢迎", 32.0f, pal::White, ui::TextAnchor::MiddleCenter, {320.0f, -34.0f},
             {600.0f, 56.0f});

    GameObject* normal = AddPage(screen, Screen::NormalPageName);
    AddLabel(normal, "ui.收银.屏幕.商品", 30.0f, pal::Mint, ui::TextAnchor::MiddleLeft, {170.0f, -100.0f},
             {300.0f, 44.0f});
    AddLine(normal, Screen::NameTextName, "", 40.0f, pal::White, ui::TextAnchor::MiddleLeft,
            {320.0f, -150.0f}, {600.0f, 56.0f});
    AddLabel(normal, "ui.收银.屏幕.价格", 30.0f, pal::Mint, ui::TextAnchor::MiddleLeft, {170.0f, -205.0f},
             {300.0f, 44.0f});
    AddLine(normal, Screen::PriceTextName, "", 44.0f, pal::White, ui::TextAnchor::MiddleRight,
            {470.0f, -205.0f}, {300.0f, 56.0f});
    ui::Image* line = UiKit::AddImage(normal, "Rule", ScreenLine, 2.0f);
    line->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -255.0f}, {600.0f, 4.0f});
    AddLabel(normal, "ui.收银.屏幕.总计", 40.0f, pal::Butter, ui::TextAnchor::MiddleLeft, {170.0f, -320.0f},
             {300.0f, 70.0f});
    AddLine(normal, Screen::TotalTextName, "0.00", 64.0f, pal::Butter, ui::TextAnchor::MiddleRight,
            {460.0f, -320.0f}, {320.0f, 80.0f});

    GameObject* cash = AddPage(screen, Screen::CashPageName);
    AddRow(cash, "ui.收银.屏幕.总计", Screen::TotalPriceTextName, 100.0f, 44.0f);
    AddRow(cash, "ui.收银.屏幕.已收", Screen::ReceivedTextName, 165.0f, 44.0f);
    AddRow(cash, "ui.收银.屏幕.找零", Screen::ChangeTextName, 230.0f, 48.0f);
    ui::Image* rule = UiKit::AddImage(cash, "Rule", ScreenLine, 2.0f);
    rule->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -272.0f}, {600.0f, 4.0f});
    AddLabel(cash, "ui.收银.屏幕.已找", 40.0f, pal::Butter, ui::TextAnchor::MiddleLeft, {170.0f, -330.0f},
             {300.0f, 70.0f});
    AddLine(cash, Screen::GivingTextName, "0.00", 60.0f, pal::White, ui::TextAnchor::MiddleRight,
            {460.0f, -330.0f}, {320.0f, 80.0f});

    GameObject* card = AddPage(screen, Screen::CardPageName);
    AddLabel(card, "ui.收银.屏幕.刷卡支付", 40.0f, pal::Mint, ui::TextAnchor::MiddleCenter, {320.0f, -130.0f},
             {600.0f, 60.0f});
    AddLabel(card, "ui.收银.屏幕.总计", 36.0f, pal::Cream, ui::TextAnchor::MiddleCenter, {320.0f, -210.0f},
             {600.0f, 50.0f});
    AddLine(card, Screen::TotalPriceTextName, "0.00", 80.0f, pal::Butter, ui::TextAnchor::MiddleCenter,
            {320.0f, -300.0f}, {600.0f, 100.0f});
    return screen;
}

// "Pos机屏幕": the terminal's small green display with the typed amount.
GameObject* BuildPosScreen(GameObject* parent) {
    GameObject* screen = WorldCanvas(parent, Screen::PosScreenName, PosScreenSize, PosUnits);
    ui::Image* face = UiKit::AddImage(screen, "Face", TerminalFace, 10.0f);
    face->rectTransform()->FillParent();
    AddLine(screen, Screen::TotalTextName, "0", 84.0f, ScreenInk, ui::TextAnchor::MiddleCenter,
            {150.0f, -80.0f}, {270.0f, 130.0f});
    return screen;
}

// One counter model. Higher levels are longer, with a moving belt and a brand panel.
void BuildTableModel(GameObject* holder, int level) {
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* m = ModelKit::Group("Level" + std::to_string(level), holder, vec3(0.0f));
    const float length = CheckoutModels::CounterSize.z + 0.0f * static_cast<float>(level);
    const vec4 body = level == 1 ? pal::Wood : (level == 2 ? pal::Teal : pal::DeepTeal);
    ModelKit::Box("Plinth", m, {0.0f, 0.05f, 0.0f}, {0.8f, 0.1f, length - 0.1f}, pal::DarkWood, kit.satin);
    ModelKit::Box("Cabinet", m, {0.0f, 0.5f, 0.0f}, {0.84f, 0.8f, length - 0.06f}, body, kit.satin);
    // The customers' side: a brand band in awning red with cream stripes.
    ModelKit::Box("Band", m, {0.43f, 0.62f, 0.0f}, {0.02f, 0.22f, length - 0.2f}, pal::TomatoRed, kit.satin);
    for (const float z : {-0.7f, 0.0f, 0.7f})
        ModelKit::Box("Stripe", m, {0.445f, 0.62f, z}, {0.01f, 0.22f, 0.2f}, pal::Paper, kit.matte);
    // The cashier's side: drawers with handles.
    for (const float z : {-0.6f, 0.0f, 0.6f}) {
        ModelKit::Box("Drawer", m, {-0.425f, 0.55f, z}, {0.01f, 0.3f, 0.5f}, pal::Cream, kit.satin);
        ModelKit::Box("Pull", m, {-0.435f, 0.64f, z}, {0.012f, 0.03f, 0.18f}, pal::Metal, kit.glossy);
    }
    ModelKit::Box("Top", m, {0.0f, 0.93f, 0.0f}, {0.92f, 0.06f, length + 0.02f}, pal::Sand, kit.satin);
    // The belt the goods land on, with its rollers; a divider bar at higher levels.
    ModelKit::Box("Belt", m, {0.08f, 0.962f, -0.65f}, {0.6f, 0.006f, 0.9f}, pal::Ink, kit.matte);
    for (const float z : {-1.1f, -0.2f})
        ModelKit::Part("Roller", m, PrimitiveType::Cylinder, kit.glossy, {0.08f, 0.962f, z},
                       {0.05f, 0.6f, 0.05f}, pal::Metal, {0.0f, 0.0f, 90.0f});
    if (level >= 2) {
        for (const float x : {-0.23f, 0.39f})
            ModelKit::Box("Rail", m, {x, 0.975f, -0.65f}, {0.02f, 0.03f, 0.9f}, pal::Metal, kit.glossy);
        ModelKit::Box("Divider", m, {0.08f, 0.985f, -1.0f}, {0.5f, 0.035f, 0.04f}, pal::Mustard, kit.satin);
    }
    if (level >= 3) {
        ModelKit::Box("Sign", m, {0.3f, 1.45f, 0.95f}, {0.04f, 0.3f, 0.4f}, pal::TomatoRed, kit.satin);
        ModelKit::Part("SignPole", m, PrimitiveType::Cylinder, kit.glossy, {0.3f, 1.13f, 0.95f},
                       {0.03f, 0.34f, 0.03f}, pal::Metal);
        ModelKit::Box("SignFace", m, {0.278f, 1.45f, 0.95f}, {0.005f, 0.22f, 0.32f}, pal::Paper, kit.glow);
    }
    // The scanner window set into the top.
    ModelKit::Box("Scanner", m, {0.05f, 0.962f, -0.08f}, {0.42f, 0.01f, 0.26f}, pal::Metal, kit.glossy);
    ModelKit::Box("ScannerGlass", m, {0.05f, 0.968f, -0.08f}, {0.3f, 0.004f, 0.17f}, pal::TomatoRed,
                  kit.glow);

    // The till at the cashier's left: drawer, keys, neck and the screen turned to the cashier (-X).
    GameObject* till = ModelKit::Group("Till", m, {-0.14f, 0.96f, 0.4f}, {0.0f, -30.0f, 0.0f});
    ModelKit::Box("CashDrawer", till, {0.0f, 0.06f, 0.0f}, {0.42f, 0.12f, 0.42f}, pal::Metal, kit.glossy);
    ModelKit::Box("Keys", till, {-0.04f, 0.13f, 0.0f}, {0.26f, 0.02f, 0.3f}, pal::Cream, kit.satin);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            ModelKit::Box(
                "Key", till,
                {-0.12f + 0.06f * static_cast<float>(r), 0.145f, -0.09f + 0.06f * static_cast<float>(c)},
                {0.04f, 0.012f, 0.04f}, r == 0 && c == 3 ? pal::Mint : pal::Paper, kit.satin);
    ModelKit::Part("Neck", till, PrimitiveType::Cylinder, kit.glossy, {0.12f, 0.2f, 0.0f},
                   {0.05f, 0.14f, 0.05f}, pal::Metal);
    // Faces the cashier, leaning back a little.
    GameObject* head = ModelKit::Group("Head", till, {0.12f, 0.36f, 0.0f}, {0.0f, 0.0f, -15.0f});
    ModelKit::Box("Frame", head, {0.02f, 0.0f, 0.0f}, {0.03f, 0.24f, 0.36f}, pal::DeepTeal, kit.satin);
    // The register screen's point: just in front of the frame, the canvas facing the cashier.
    ModelKit::Group(MoneyTable::ComputerScreenPointName, head, {-0.0035f, 0.0f, 0.0f}, {0.0f, 90.0f, 0.0f});

    // The card terminal on its stand, beside the till, its keypad and display towards the customer (+X)
    // and tilted up so that the cashier sees the amount too.
    GameObject* pos = ModelKit::Group("Terminal", m, {0.22f, 0.96f, 0.2f}, {0.0f, 0.0f, 25.0f});
    ModelKit::Box("Body", pos, {0.0f, 0.02f, 0.0f}, {0.2f, 0.03f, 0.13f}, pal::Ink, kit.glossy);
    ModelKit::Box("Display", pos, {0.05f, 0.037f, 0.0f}, {0.07f, 0.004f, 0.12f}, pal::Ink, kit.matte);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            ModelKit::Box(
                "PosKey", pos,
                {0.0f - 0.024f * static_cast<float>(r), 0.037f, -0.026f + 0.026f * static_cast<float>(c)},
                {0.018f, 0.004f, 0.02f},
                r == 3 && c == 2 ? pal::Mint : (r == 3 && c == 0 ? pal::TomatoRed : pal::Cream), kit.satin);
    // Lying on the display, read from the cashier's side.
    ModelKit::Group(MoneyTable::PosScreenPointName, pos, {0.05f, 0.0395f, 0.0f}, {90.0f, 90.0f, 0.0f});
}

}  // namespace

GameObject* CheckoutModels::BuildCounter(GameObject* root) {
    GameObject* model = root->FindChild("模型");
    if (!model) model = ModelKit::Group("模型", root, vec3(0.0f));
    GameObject* holder = ModelKit::Group(MoneyTable::TableModelsName, model, vec3(0.0f));
    for (int level = 1; level <= LevelCount; ++level)
        BuildTableModel(holder, level);
    // The cashier stands on the -X side and looks down over the counter top, the till at the left.
    ModelKit::Group(MoneyTable::TableCameraName, root, {-0.85f, 1.6f, -0.05f}, {30.0f, 90.0f, 0.0f});
    // Goods land on the belt at the cashier's right, in rows across it growing away from the scanner.
    ModelKit::Group(MoneyTable::ProductParentName, root, {0.08f, TopHeight + 0.01f, -0.35f},
                    {0.0f, 180.0f, 0.0f});
    // The change stacks on the top in front of the cashier, between the till and the scanner.
    ModelKit::Group(MoneyTable::CashParentName, root, {-0.3f, TopHeight + 0.005f, 0.08f});
    BuildComputerScreen(root);
    BuildPosScreen(root);
    return root;
}

std::string CheckoutModels::MoneyKey(float value) {
    return std::string(SettlementManager::MoneyPrefabPrefix) + InvariantNumber::FormatFloat(value);
}

GameObject* CheckoutModels::BuildMoney(float value, GameObject* parent) {
    const MoneyLook* look = nullptr;
    for (const MoneyLook& m : Money)
        if (m.value == value) look = &m;
    if (!look) return nullptr;
    const ModelKit::Materials& kit = ModelKit::Shared();
    GameObject* money = GameObject::Create(InvariantNumber::FormatFloat(value), parent);
    if (look->coin) {
        // Coins: a disc with a raised rim and a face; larger for larger values.
        const float d = value >= 0.5f ? 0.3f : (value >= 0.1f ? 0.26f : 0.22f);
        ModelKit::Part("Coin", money, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.02f, 0.0f}, {d, 0.04f, d},
                       look->colour);
        ModelKit::Part("Face", money, PrimitiveType::Cylinder, kit.glossy, {0.0f, 0.041f, 0.0f},
                       {d * 0.7f, 0.004f, d * 0.7f}, look->mark);
        return money;
    }
    // Notes: flat, a border, a portrait oval and the value's band.
    ModelKit::Box("Note", money, {0.0f, 0.01f, 0.0f}, {1.4f, 0.02f, 0.7f}, look->colour, kit.matte);
    ModelKit::Box("Border", money, {0.0f, 0.021f, 0.0f}, {1.3f, 0.002f, 0.6f}, look->mark, kit.matte);
    ModelKit::Box("Inner", money, {0.0f, 0.023f, 0.0f}, {1.22f, 0.002f, 0.52f}, look->colour, kit.matte);
    ModelKit::Part("Portrait", money, PrimitiveType::Cylinder, kit.matte, {0.3f, 0.025f, 0.0f},
                   {0.34f, 0.002f, 0.4f}, pal::Paper);
    ModelKit::Box("Value", money, {-0.35f, 0.025f, 0.0f}, {0.3f, 0.002f, 0.3f}, look->mark, kit.matte);
    return money;
}

void CheckoutModels::Register() {
    for (const MoneyLook& m : Money) {
        const float value = m.value;
        ContentRegistry::RegisterPrefab(MoneyKey(value),
                                        [value](GameObject* parent) { return BuildMoney(value, parent); });
    }
}

}  // namespace mm::content
