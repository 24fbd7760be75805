/*
 * Builds the widget trees of two shop pages in code: a goods page with filters, a scrolling
 * product list and a cart, and a page with two offers. Small helpers make nodes, chips, step
 * buttons and scroll lists, and the builders put them together under names taken largely from the
 * menu and grid classes. Each builder adds its behaviour component once the children exist. The
 * cart has to be built before the product row, because the row keeps a pointer to it. Two layout
 * components then watch their page's size in LateUpdate and rearrange its halves when it turns
 * from wide to tall or back.
 */
#include "content/ShopPages.h"

#include <array>
#include <string>

#include "content/HudIcons.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "data/E_GoodsType.h"
#include "framework/LocalizeString.h"
#include "host/Component.h"
#include "host/GameObject.h"
#include "host/ObjectCloner.h"
#include "host/ui/Button.h"
#include "host/ui/ContentSizeFitter.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "host/ui/VerticalLayoutGroup.h"
#include "menus/CartGrid.h"
#include "menus/CashBuyGrid.h"
#include "menus/GoodsCart.h"
#include "menus/GoodsGrid.h"
#include "menus/MenuBuy.h"
#include "menus/MenuGoods.h"

namespace mm::content {
namespace {

namespace pal = palette;
using glm::vec2;
using glm::vec4;

// The space between neighbouring blocks: between the two filter rows, under the filter bar, and
// between list and cart, where each side gives up half of it.
constexpr float Gap = 20.0f;
constexpr float CardRadius = 30.0f;
constexpr float ChipHeight = 72.0f;
// The two row heights go to the templates' LayoutElement as preferred heights, so the scroll
// content grows by them for each row.
constexpr float RowHeight = 156.0f;
constexpr float LineHeight = 104.0f;
constexpr float TextSize = 32.0f;
constexpr float NumberSize = 38.0f;
constexpr vec2 StepSize{72.0f, 72.0f};
constexpr vec4 CardShade{0.0f, 0.0f, 0.0f, 0.05f};
// A wide page is at least this much wider than tall.
constexpr float WideAspect = 1.15f;
// The cart's share of a wide page's width, and of a tall page's height.
constexpr float CartShareWide = 0.36f;
constexpr float CartShareTall = 0.40f;

// The colour of each goods type's chip, in E_GoodsType order.
constexpr std::array<vec4, 9> TypeColours{pal::Biscuit, pal::Leaf,  pal::Sky,  pal::IceBlue, pal::Wood,
                                          pal::Olive,   pal::Denim, pal::Teal, pal::DarkWood};
// Read with the same index as TypeColours, and that index is also cast to E_GoodsType, so the two
// arrays and the enum have to keep the same order. The loop in BuildRowTemplate runs over this
// array's size.
constexpr std::array<const char*, 9> TypeKeys{"ui.商店.干",     "ui.商店.果蔬",   "ui.商店.冰鲜",
                                              "ui.商店.冷冻",   "ui.商店.干架",   "ui.商店.果蔬架",
                                              "ui.商店.冰鲜架", "ui.商店.冷冻架", "ui.商店.储物架"};

// Places the goods list and the cart by the page's shape: side by side when wide, stacked when tall.
class GoodsPageLayout final : public Component {
public:
    // Both handles are empty until BuildGoodsPage fills them after adding the component; until
    // then LateUpdate leaves the page alone.
    Handle<ui::RectTransform> list;
    Handle<ui::RectTransform> cart;

    // Runs each frame but writes anchors and offsets only when the page's shape changes. Both
    // branches set every anchor and offset of both rects, so nothing is left over from the other
    // shape.
    void LateUpdate() override {
        auto* page = gameObject()->GetComponent<ui::RectTransform>();
        ui::RectTransform* l = list.Get();
        ui::RectTransform* c = cart.Get();
        if (!page || !l || !c) return;
        const vec2 size = page->rect().size();
        // With WideAspect 1.15, a page of 1600 by 1000 is wide (1600 >= 1150), while one of 1100
        // by 1000 still counts as tall.
        const bool wide = size.x >= size.y * WideAspect;
        // laidOut_ is needed for the first pass: wide_ starts as false, so without it a page that
        // is tall from the start would look already placed and never get its anchors.
        if (wide == wide_ && laidOut_) return;
        wide_ = wide;
        laidOut_ = true;
        if (wide) {
            // The split lies at 0.64 of the width and each side steps back by half a Gap. On a
            // page 1600 wide it falls at 1024, so the list ends at 1014 and the cart begins at
            // 1034.
            l->SetAnchors({0.0f, 0.0f}, {1.0f - CartShareWide, 1.0f});
            l->SetOffsetMin({0.0f, 0.0f});
            l->SetOffsetMax({-Gap * 0.5f, 0.0f});
            c->SetAnchors({1.0f - CartShareWide, 0.0f}, {1.0f, 1.0f});
            c->SetOffsetMin({Gap * 0.5f, 0.0f});
            c->SetOffsetMax({0.0f, 0.0f});
        } else {
            // Here the cart takes the bottom 0.40 and the list the rest. On a page 1000 tall the
            // cart's top is at 390 and the list's bottom at 410.
            l->SetAnchors({0.0f, CartShareTall}, {1.0f, 1.0f});
            l->SetOffsetMin({0.0f, Gap * 0.5f});
            l->SetOffsetMax({0.0f, 0.0f});
            c->SetAnchors({0.0f, 0.0f}, {1.0f, CartShareTall});
            c->SetOffsetMin({0.0f, 0.0f});
            c->SetOffsetMax({0.0f, -Gap * 0.5f});
        }
    }

private:
    // Holds the shape last applied, and means something only once laidOut_ is true.
    bool wide_ = false;
    bool laidOut_ = false;
};

// Adds the RectTransform if the object has none yet, so callers can use the result without a
// check.
ui::RectTransform* Rect(GameObject* g) {
    return g->GetOrAddComponent<ui::RectTransform>();
}

// The new node has no size or place of its own yet; the caller gives it one through Inset, At or
// its own anchors, or leaves that to a layout.
GameObject* Node(const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<ui::RectTransform>();
    return g;
}

// Stretches over the parent, inset by the given margins (left, bottom, right, top).
void Inset(ui::RectTransform* r, vec4 margins) {
    r->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    r->SetPivot({0.5f, 0.5f});
    r->SetOffsetMin({margins.x, margins.y});
    // The upper offsets count from the parent's top right corner, so the right and top margins are
    // negated: a right margin of 14 becomes an offset of -14.
    r->SetOffsetMax({-margins.z, -margins.w});
}

// A fixed-size widget at a point of the parent (anchor), its centre offset by `at`.
void At(GameObject* g, vec2 anchor, vec2 at, vec2 size) {
    UiKit::PlaceCentered(g, anchor, at, size);
}

// A rounded card with a soft shadow stretched over the parent.
GameObject* Card(GameObject* parent, const char* name, vec4 colour) {
    // The 100 by 100 size does not last, as Inset stretches the card over its parent straight
    // after.
    GameObject* card = UiKit::AddCard(parent, name, colour, {100.0f, 100.0f}, CardRadius);
    Inset(Rect(card), {0.0f, 0.0f, 0.0f, 0.0f});
    return card;
}

// A chip toggle: a sand pill that turns teal while on, with a localised label.
ui::Toggle* Chip(GameObject* parent, const char* name, const char* key, float width, ui::ToggleGroup* group) {
    // The children are added from back to front: the sand face, the teal face, then the label.
    // Changing that order would put a face over the text.
    GameObject* chip = Node(name, parent);
    Rect(chip)->SetSizeDelta({width, ChipHeight});
    // A radius of half the height, 36 of 72, makes the ends full half circles.
    ui::Image* face = UiKit::AddImage(chip, "Background", pal::Sand, ChipHeight * 0.5f);
    face->rectTransform()->FillParent();
    face->SetRaycastTarget(true);
    // Serves as the toggle's graphic, the part that shows only while the toggle is on, and covers
    // the sand face completely.
    ui::Image* on = UiKit::AddImage(chip, "Checkmark", pal::Teal, ChipHeight * 0.5f);
    on->rectTransform()->FillParent();
    ui::Text* label = UiKit::AddLocalizedText(chip, "Label", key, 30.0f, pal::Ink,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    Inset(label->rectTransform(), {10.0f, 0.0f, 10.0f, 0.0f});
    // Long translations shrink from 30 down to 18 to stay within the chip, less the 10 kept free
    // at either end.
    label->SetBestFit(true, 18.0f, 30.0f);
    auto* toggle = chip->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(face);
    toggle->SetGraphic(on);
    toggle->SetGroup(group);
    // The label reads light on the teal face of a toggle that is on.
    Handle<ui::Text> text(label);
    // Captures a handle and not the bare pointer, so a call that comes after the label is gone
    // finds null and does nothing.
    auto follow = [text](bool on) {
        if (ui::Text* t = text.Get()) t->SetColor(on ? pal::Paper : pal::Ink);
    };
    toggle->onValueChanged.AddListener(follow);
    // The listener hears only of changes, so the colour for the starting state is set by one
    // direct call.
    follow(toggle->isOn());
    return toggle;
}

// A round step button with a sign.
ui::Button* StepButton(GameObject* parent, const char* name, const char* sign) {
    // No click action is attached here. The button is known by the name the caller passes, which
    // comes from the grid class that the row or line belongs to.
    GameObject* g = Node(name, parent);
    Rect(g)->SetSizeDelta(StepSize);
    // Half of the 72 side as radius turns the square into a circle.
    ui::Image* face = UiKit::AddImage(g, "Face", pal::Teal, StepSize.x * 0.5f);
    face->rectTransform()->FillParent();
    face->SetRaycastTarget(true);
    auto* button = g->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    ui::Text* label =
        UiKit::AddText(g, "Sign", sign, 46.0f, pal::Paper, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    label->rectTransform()->FillParent();
    return button;
}

// A vertical scroll list: the frame, its clipped viewport and the content column (answered).
GameObject* ScrollList(GameObject* parent, const char* name, float spacing) {
    // Answers the content column, not the frame, so what the caller adds to the result becomes a
    // scrolling row. Anything that should stay still has to go under the caller's own parent
    // instead.
    GameObject* frame = Node(name, parent);
    Inset(Rect(frame), {0.0f, 0.0f, 0.0f, 0.0f});
    GameObject* viewport = Node("Viewport", frame);
    Inset(Rect(viewport), {0.0f, 0.0f, 0.0f, 0.0f});
    viewport->AddComponent<ui::RectMask2D>();
    // The viewport takes touches between rows too, so a drag anywhere scrolls.
    ui::Image* hit = UiKit::AddImage(viewport, "Hit", vec4(0.0f));
    hit->rectTransform()->FillParent();
    hit->SetRaycastTarget(true);
    // The product list and the cart's list share this name, so a change to the constant touches
    // both.
    GameObject* content = Node(GoodsCart::ContainName, viewport);
    ui::RectTransform* rect = Rect(content);
    // The column hangs from the viewport's top edge with its pivot there as well, so it grows
    // downwards as rows are added and the first row stays at the top. A width delta of 0 keeps it
    // as wide as the viewport.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* layout = content->AddComponent<ui::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetPadding({12.0f, 12.0f, 12.0f, 12.0f});
    // The layout sets both the width and the height of the rows. Only the width is forced to
    // expand, so rows keep their preferred height instead of sharing out spare room.
    layout->SetChildControlSize(true, true);
    layout->SetChildForceExpand(true, false);
    layout->SetChildAlignment(ui::TextAnchor::UpperCenter);
    // Makes the column as tall as its rows, which is what gives the scroll its range. Three
    // product rows come to 3 * 156 + 2 * 12 spacing + 2 * 12 padding = 516.
    content->AddComponent<ui::ContentSizeFitter>()->SetFit(ui::FitMode::Unconstrained,
                                                           ui::FitMode::PreferredSize);
    // The scroll sits on the viewport itself, together with the mask and the touch image.
    auto* scroll = viewport->AddComponent<ui::ScrollRect>();
    scroll->SetContent(rect);
    return content;
}

// Hangs a bar of two chip rows from the top of the area: goods or racks above, the goods filters
// below. Each row has its own toggle group, so a choice in one does not switch off a chip in the
// other.
void BuildFilters(GameObject* area) {
    GameObject* bar = Node("筛选栏", area);
    ui::RectTransform* r = Rect(bar);
    r->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    r->SetPivot({0.5f, 1.0f});
    r->SetAnchoredPosition({0.0f, 0.0f});
    // Two chip rows and the gap between them: 72 * 2 + 20 = 164. BuildGoodsPage starts the product
    // list one more Gap below, at 184, so the two sums have to change together.
    r->SetSizeDelta({0.0f, ChipHeight * 2.0f + Gap});

    // Goods or racks: the goods chip decides (on: goods).
    GameObject* kinds = Node("货物货架", bar);
    // Points given to At are centres, so a left edge at 0 needs half the width, here 200 of 400.
    // Sums such as 44 + 50 further down work the same way: left edge plus half the width.
    At(kinds, {0.0f, 1.0f}, {200.0f, -ChipHeight * 0.5f}, {400.0f, ChipHeight});
    auto* kindGroup = kinds->AddComponent<ui::ToggleGroup>();
    ui::Toggle* goods = Chip(kinds, MenuGoods::ItemTypeToggleName, "ui.商店.货物", 190.0f, kindGroup);
    At(goods->gameObject(), {0.0f, 0.5f}, {95.0f, 0.0f}, {190.0f, ChipHeight});
    goods->SetIsOn(true);
    ui::Toggle* racks = Chip(kinds, "货架.tog", "ui.商店.货架", 190.0f, kindGroup);
    // Centred at 299, the second chip runs from 204 to 394, which is 14 past the first and still
    // inside the 400 wide row.
    At(racks->gameObject(), {0.0f, 0.5f}, {95.0f + 190.0f + 14.0f, 0.0f}, {190.0f, ChipHeight});

    // The goods filters, named after the goods types.
    GameObject* filters = Node(MenuGoods::FilterGroupName, bar);
    ui::RectTransform* fr = Rect(filters);
    fr->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    fr->SetPivot({0.5f, 1.0f});
    // Puts the filter row 92 below the bar's top, past the first chip row and one Gap.
    fr->SetAnchoredPosition({0.0f, -(ChipHeight + Gap)});
    fr->SetSizeDelta({0.0f, ChipHeight});
    auto* filterGroup = filters->AddComponent<ui::ToggleGroup>();
    // These are the object names of the chips, while keys below holds their label texts. Both are
    // read with the same index, so an entry added to one needs its partner at the same place in
    // the other.
    const std::array<const char*, 5> names{MenuGoods::AllFilter, "干", "果蔬", "冰鲜", "冷冻"};
    const std::array<const char*, 5> keys{"ui.商店.全部", "ui.商店.干", "ui.商店.果蔬", "ui.商店.冰鲜",
                                          "ui.商店.冷冻"};
    constexpr float ChipWidth = 176.0f;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ui::Toggle* chip = Chip(filters, names[i], keys[i], ChipWidth, filterGroup);
        // The centres lie 188 apart: 88, 276, 464, 652 and 840. The last chip therefore ends 928
        // from the bar's left edge.
        At(chip->gameObject(), {0.0f, 0.5f},
           {ChipWidth * 0.5f + static_cast<float>(i) * (ChipWidth + 12.0f), 0.0f}, {ChipWidth, ChipHeight});
        // The first entry is AllFilter, so the page opens with no single goods type chosen.
        if (i == 0) chip->SetIsOn(true);
    }
}

// The product row template: the first child of the list.
void BuildRowTemplate(GameObject* list, GoodsCart* cart) {
    GameObject* row = Node("GoodsGrid", list);
    // The width of -1 states no preference and leaves it to the list's layout, which stretches
    // rows across the column. Only the height is fixed.
    row->AddComponent<ui::LayoutElement>()->SetPreferredSize(-1.0f, RowHeight);
    ui::Image* face = UiKit::AddImage(row, "Face", pal::White, 24.0f);
    face->rectTransform()->FillParent();
    ui::Image* edge = UiKit::AddImage(row, "Edge", pal::Sand, 24.0f);
    // A top margin of RowHeight - 8 = 148 leaves a strip 8 high along the row's lower edge.
    Inset(edge->rectTransform(), {0.0f, 0.0f, 0.0f, RowHeight - 8.0f});

    // A radius of 60 on a 120 square gives a round plate. The product image shares its centre and
    // is 104 wide, so 8 of the plate shows on each side.
    ui::Image* plate = UiKit::AddImage(row, "Plate", pal::Cream, 60.0f);
    At(plate->gameObject(), {0.0f, 0.5f}, {84.0f, 0.0f}, {120.0f, 120.0f});
    ui::Image* image = UiKit::AddImage(row, GoodsGrid::ImageName, pal::White);
    image->SetPreserveAspect(true);
    At(image->gameObject(), {0.0f, 0.5f}, {84.0f, 0.0f}, {104.0f, 104.0f});

    // Name, type chip, price and items per box on the left; the order controls on the right.
    GameObject* info = Node("信息", row);
    ui::RectTransform* ir = Rect(info);
    ir->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    ir->SetOffsetMin({164.0f, 10.0f});
    // Keeps 500 free on the right for the order controls. The leftmost of them, the minus button,
    // reaches 450 + 36 = 486 in from the right edge, so 14 stays clear.
    ir->SetOffsetMax({-500.0f, -10.0f});
    ui::Text* name = UiKit::AddText(info, GoodsGrid::NameText, "", 34.0f, pal::Ink,
                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    name->SetBestFit(true, 22.0f, 34.0f);
    ui::RectTransform* nr = name->rectTransform();
    nr->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    nr->SetPivot({0.5f, 1.0f});
    nr->SetAnchoredPosition({0.0f, -4.0f});
    nr->SetSizeDelta({0.0f, 48.0f});

    // Is also handed to the row's GoodsGrid as typeNode at the end, so the grid can reach the
    // chips without looking for them by name from the row.
    GameObject* types = Node(GoodsGrid::TypeNodeName, info);
    At(types, {0.0f, 0.5f}, {90.0f, 0.0f}, {180.0f, 40.0f});
    // Makes one chip for each goods type, named by GoodsTypeName and all filling the same 180 by
    // 40 spot. They start hidden, and two active at once would lie on top of each other.
    for (std::size_t i = 0; i < TypeKeys.size(); ++i) {
        ui::Image* chip =
            UiKit::AddImage(types, GoodsTypeName(static_cast<E_GoodsType>(i)).data(), TypeColours[i], 20.0f);
        chip->rectTransform()->FillParent();
        ui::Text* label = UiKit::AddLocalizedText(chip->gameObject(), "Label", TypeKeys[i], 24.0f, pal::Paper,
                                                  ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
        label->rectTransform()->FillParent();
        label->SetBestFit(true, 14.0f, 24.0f);
        chip->gameObject()->SetActive(false);
    }

    GameObject* price = Node("价格", info);
    ui::RectTransform* pr = Rect(price);
    pr->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    pr->SetPivot({0.5f, 0.0f});
    pr->SetAnchoredPosition({0.0f, 4.0f});
    pr->SetSizeDelta({0.0f, 44.0f});
    ui::Image* coin = UiKit::AddImage(price, "Coin", pal::White, 0.0f, HudIcons::Coin);
    At(coin->gameObject(), {0.0f, 0.5f}, {18.0f, 0.0f}, {36.0f, 36.0f});
    ui::Text* unit = UiKit::AddText(price, GoodsGrid::PriceText, "0.00", TextSize, pal::DeepTeal,
                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    // Lets a price longer than its 100 wide box run on in one line instead of wrapping inside the
    // strip of height 44.
    unit->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    At(unit->gameObject(), {0.0f, 0.5f}, {44.0f + 50.0f, 0.0f}, {100.0f, 44.0f});
    ui::Image* carton = UiKit::AddImage(price, "Carton", pal::White, 0.0f, HudIcons::Carton);
    At(carton->gameObject(), {0.0f, 0.5f}, {172.0f, 0.0f}, {36.0f, 36.0f});
    ui::Text* units = UiKit::AddText(price, GoodsGrid::UnitCountText, "0", TextSize, pal::SoftInk,
                                     ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    units->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    At(units->gameObject(), {0.0f, 0.5f}, {198.0f + 30.0f, 0.0f}, {60.0f, 44.0f});

    // Boxes: - count +, the row total beneath, and the add button.
    ui::Button* sub = StepButton(row, GoodsGrid::SubButton, "-");
    // Measured inwards from the row's right edge, minus covers 486 to 414, the count 416 to 336,
    // plus 338 to 266 and the add button 240 to 20. Widening one means moving its neighbours, and
    // the info block's right margin too.
    At(sub->gameObject(), {1.0f, 0.5f}, {-450.0f, 0.0f}, StepSize);
    ui::Text* count = UiKit::AddText(row, GoodsGrid::BuyCountText, "1", NumberSize, pal::Ink,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    At(count->gameObject(), {1.0f, 0.5f}, {-376.0f, 16.0f}, {80.0f, 56.0f});
    ui::Text* total = UiKit::AddText(row, GoodsGrid::TotalText, "0.00", 26.0f, pal::SoftInk,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    total->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    At(total->gameObject(), {1.0f, 0.5f}, {-376.0f, -34.0f}, {140.0f, 36.0f});
    ui::Button* add = StepButton(row, GoodsGrid::AddButton, "+");
    At(add->gameObject(), {1.0f, 0.5f}, {-302.0f, 0.0f}, StepSize);

    ui::Button* submit = UiKit::AddButton(row, GoodsGrid::SubmitButton, "ui.商店.加入购物车", pal::Orange,
                                          pal::Paper, {220.0f, 96.0f});
    At(submit->gameObject(), {1.0f, 0.5f}, {-130.0f, 0.0f}, {220.0f, 96.0f});
    // Moves the text's left edge in to make room for the cart icon. If the button has no child
    // called Label, the text simply stays where it is.
    if (GameObject* label = submit->gameObject()->FindChild("Label")) {
        ui::RectTransform* lr = Rect(label);
        lr->SetOffsetMin({70.0f, 0.0f});
    }
    ui::Image* cartIcon = UiKit::AddImage(submit->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Cart);
    At(cartIcon->gameObject(), {0.0f, 0.5f}, {62.0f, 0.0f}, {64.0f, 64.0f});

    // The pointer lies near the add button, at the row's bottom edge, and starts hidden.
    ui::Image* hand = UiKit::AddImage(row, GoodsGrid::HandName, pal::White, 0.0f, HudIcons::Pointer);
    At(hand->gameObject(), {1.0f, 0.0f}, {-120.0f, 0.0f}, {90.0f, 90.0f});
    hand->gameObject()->SetActive(false);

    // The grid is added once all the named children are in place. Its two fields are set only
    // after AddComponent returns, so they are not filled yet while the component is being added.
    auto* grid = row->AddComponent<GoodsGrid>();
    grid->cart = cart;
    grid->typeNode = types;
}

// The cart line template: the first child of the cart's list.
void BuildLineTemplate(GameObject* list) {
    GameObject* line = Node("CartGrid", list);
    line->AddComponent<ui::LayoutElement>()->SetPreferredSize(-1.0f, LineHeight);
    ui::Image* face = UiKit::AddImage(line, "Face", pal::White, 22.0f);
    face->rectTransform()->FillParent();

    // The name scrolls inside its own clipped strip when it is too long.
    GameObject* strip = Node("名称", line);
    ui::RectTransform* sr = Rect(strip);
    sr->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The strip ends 380 from the right edge, 18 short of the minus button, whose left side is at
    // 330 + 32 = 362.
    sr->SetOffsetMin({22.0f, 0.0f});
    sr->SetOffsetMax({-380.0f, 0.0f});
    strip->AddComponent<ui::RectMask2D>();
    ui::Text* name = UiKit::AddText(strip, CartGrid::NameText, "", TextSize, pal::Ink,
                                    ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    // Overflow keeps a long name on one line past its 300 wide box, and the strip's mask cuts off
    // what sticks out.
    name->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    At(name->gameObject(), {0.0f, 0.5f}, {150.0f, 0.0f}, {300.0f, 50.0f});

    ui::Button* sub = StepButton(line, CartGrid::SubButton, "-");
    // Replaces the 72 size from StepButton with 64, to suit the lower line. Minus, count and plus
    // then stand edge to edge, from 362 to 170 in from the right.
    At(sub->gameObject(), {1.0f, 0.5f}, {-330.0f, 0.0f}, {64.0f, 64.0f});
    ui::Text* count = UiKit::AddText(line, CartGrid::CountText, "1", NumberSize, pal::Ink,
                                     ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    At(count->gameObject(), {1.0f, 0.5f}, {-266.0f, 0.0f}, {64.0f, 56.0f});
    ui::Button* add = StepButton(line, CartGrid::AddButton, "+");
    At(add->gameObject(), {1.0f, 0.5f}, {-202.0f, 0.0f}, {64.0f, 64.0f});
    ui::Text* total = UiKit::AddText(line, CartGrid::TotalText, "0.00", TextSize, pal::DeepTeal,
                                     ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    total->SetBestFit(true, 20.0f, TextSize);
    At(total->gameObject(), {1.0f, 0.5f}, {-86.0f, 0.0f}, {140.0f, 50.0f});

    line->AddComponent<CartGrid>();
}

// Stacks a header, the line list and a footer, and answers the GoodsCart component, which is added
// when the whole tree stands. The root gets no size here: GoodsPageLayout places it.
GoodsCart* BuildCart(GameObject* page) {
    GameObject* cart = Node("购物车", page);
    Card(cart, "Card", pal::Paper);
    constexpr float Header = 96.0f;
    constexpr float Footer = 250.0f;

    ui::Image* icon = UiKit::AddImage(cart, "Icon", pal::White, 0.0f, HudIcons::Cart);
    icon->SetColor(pal::Teal);
    At(icon->gameObject(), {0.0f, 1.0f}, {60.0f, -Header * 0.5f}, {64.0f, 64.0f});
    ui::Text* title = UiKit::AddLocalizedText(cart, "Title", "ui.商店.购物车", 40.0f, pal::Ink,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    title->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    At(title->gameObject(), {0.0f, 1.0f}, {110.0f + 150.0f, -Header * 0.5f}, {300.0f, 60.0f});
    ui::Button* clear = UiKit::AddButton(cart, GoodsCart::ClearButtonName, "ui.商店.清空", pal::Sand,
                                         pal::Ink, {160.0f, 64.0f});
    At(clear->gameObject(), {1.0f, 1.0f}, {-104.0f, -Header * 0.5f}, {160.0f, 64.0f});

    GameObject* listFrame = Node("线列表", cart);
    // Header and Footer are the heights kept free above and below the list, which takes the rest.
    // In a cart 800 tall it gets 800 - 96 - 250 = 454.
    Inset(Rect(listFrame), {14.0f, Footer, 14.0f, Header});
    ui::Image* well = UiKit::AddImage(listFrame, "Well", pal::Cream, 22.0f);
    well->rectTransform()->FillParent();
    GameObject* lines = ScrollList(listFrame, "列表", 10.0f);
    BuildLineTemplate(lines);
    // A child of the list's frame and not of the scrolling column, so the message stays centred
    // and takes no place among the lines.
    ui::Text* empty = UiKit::AddLocalizedText(listFrame, GoodsCart::EmptyName, "ui.商店.空购物车", 32.0f,
                                              pal::SoftInk, ui::TextAnchor::MiddleCenter);
    empty->rectTransform()->FillParent();

    // The footer: the total on a dark pill, the video discount and the pay button.
    ui::Image* pill = UiKit::AddImage(cart, "总价栏", pal::DeepTeal, 30.0f);
    ui::RectTransform* pr = pill->rectTransform();
    pr->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    pr->SetPivot({0.5f, 0.0f});
    pr->SetAnchoredPosition({0.0f, 140.0f});
    pr->SetSizeDelta({-28.0f, 90.0f});
    ui::Text* label = UiKit::AddLocalizedText(pill->gameObject(), "Label", "ui.商店.总价", 32.0f, pal::Paper,
                                              ui::TextAnchor::MiddleLeft, ui::FontStyle::Bold);
    At(label->gameObject(), {0.0f, 0.5f}, {110.0f, 0.0f}, {180.0f, 60.0f});
    // A child of the cart, not of the pill, so it repeats the pill's offset of 140 and height of
    // 90; moving one means moving the other. A delta of -80 shifted by -20 leaves 20 free on the
    // left and 60 on the right.
    ui::Text* total = UiKit::AddText(cart, GoodsCart::TotalName, "", 44.0f, pal::White,
                                     ui::TextAnchor::MiddleRight, ui::FontStyle::Bold);
    total->SetHorizontalOverflow(ui::HorizontalWrap::Overflow);
    ui::RectTransform* tr = total->rectTransform();
    tr->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    tr->SetPivot({0.5f, 0.0f});
    tr->SetAnchoredPosition({-20.0f, 140.0f});
    tr->SetSizeDelta({-80.0f, 90.0f});

    ui::Button* discount =
        UiKit::AddButton(cart, GoodsCart::DiscountButtonName, "", pal::Mustard, pal::Ink, {250.0f, 100.0f});
    At(discount->gameObject(), {0.0f, 0.0f}, {14.0f + 125.0f, 66.0f}, {250.0f, 100.0f});
    ui::Image* video = UiKit::AddImage(discount->gameObject(), "Icon", pal::White, 0.0f, HudIcons::Video);
    At(video->gameObject(), {0.0f, 0.5f}, {46.0f, 0.0f}, {56.0f, 56.0f});
    ui::Text* off =
        UiKit::AddLocalizedText(discount->gameObject(), GoodsCart::DiscountTextName, "ui.商店.视频折扣",
                                32.0f, pal::Ink, ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    off->SetBestFit(true, 18.0f, 32.0f);
    // Shifted 30 right of the middle, the text box starts at 75, just past the video icon, which
    // ends at 74.
    At(off->gameObject(), {0.5f, 0.5f}, {30.0f, 0.0f}, {160.0f, 60.0f});

    ui::Button* pay =
        UiKit::AddButton(cart, GoodsCart::PayButtonName, "", pal::Teal, pal::Paper, {300.0f, 100.0f});
    ui::RectTransform* payRect = pay->gameObject()->GetComponent<ui::RectTransform>();
    // Replaces the fixed size from AddButton with a stretch over what the discount button leaves.
    // The delta of -308 takes 154 from each side and the shift of 140 turns that into 294 on the
    // left and 14 on the right. A cart 600 wide gets a button of 292.
    payRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    payRect->SetPivot({0.5f, 0.5f});
    payRect->SetAnchoredPosition({140.0f, 66.0f});
    payRect->SetSizeDelta({-28.0f - 280.0f, 100.0f});
    ui::Text* payText =
        UiKit::AddLocalizedText(pay->gameObject(), GoodsCart::PayTextName, "ui.商店.结算", 42.0f, pal::Paper,
                                ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    payText->rectTransform()->FillParent();
    // A second face for the same pay button, an icon and a label over its whole area. It would
    // overlap the pay text, so it starts hidden.
    GameObject* ad = Node(GoodsCart::AdName, pay->gameObject());
    Inset(Rect(ad), {0.0f, 0.0f, 0.0f, 0.0f});
    ui::Image* adIcon = UiKit::AddImage(ad, "Icon", pal::White, 0.0f, HudIcons::Video);
    At(adIcon->gameObject(), {0.0f, 0.5f}, {56.0f, 0.0f}, {60.0f, 60.0f});
    ui::Text* adText = UiKit::AddLocalizedText(ad, "Label", "ui.商店.看视频", 34.0f, pal::Paper,
                                               ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    Inset(adText->rectTransform(), {90.0f, 0.0f, 10.0f, 0.0f});
    adText->SetBestFit(true, 18.0f, 34.0f);
    ad->SetActive(false);

    // Starts hidden, like the pointer in the product row, and is placed over the pay button's
    // right part.
    ui::Image* hand = UiKit::AddImage(cart, GoodsCart::HandName, pal::White, 0.0f, HudIcons::Pointer);
    At(hand->gameObject(), {1.0f, 0.0f}, {-80.0f, 20.0f}, {90.0f, 90.0f});
    hand->gameObject()->SetActive(false);

    return cart->AddComponent<GoodsCart>();
}

// Builds one offer card. The id does double duty as the card's object name and as the ItemID its
// grid works with, so renaming the object changes which item is meant.
GameObject* BuildOffer(GameObject* page, const char* id, const char* icon, const char* key, vec4 colour) {
    GameObject* card = UiKit::AddCard(page, id, pal::Paper, {520.0f, 560.0f}, CardRadius);
    ui::Image* band = UiKit::AddImage(card, "Band", colour, CardRadius);
    ui::RectTransform* br = band->rectTransform();
    br->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    br->SetPivot({0.5f, 1.0f});
    // With a band 240 high, the plate and icon centred 120 below the card's top sit exactly in its
    // middle.
    br->SetSizeDelta({0.0f, 240.0f});
    ui::Image* plate = UiKit::AddImage(card, "Plate", pal::Paper, 90.0f);
    At(plate->gameObject(), {0.5f, 1.0f}, {0.0f, -120.0f}, {180.0f, 180.0f});
    ui::Image* image = UiKit::AddImage(card, "Icon", pal::White, 0.0f, icon);
    At(image->gameObject(), {0.5f, 1.0f}, {0.0f, -120.0f}, {136.0f, 136.0f});
    ui::Text* title = UiKit::AddLocalizedText(card, "Title", key, 52.0f, pal::Ink,
                                              ui::TextAnchor::MiddleCenter, ui::FontStyle::Bold);
    At(title->gameObject(), {0.5f, 0.5f}, {0.0f, -20.0f}, {460.0f, 80.0f});
    title->SetBestFit(true, 24.0f, 52.0f);
    ui::Button* watch = UiKit::AddButton(card, CashBuyGrid::ButtonName, "ui.商店.观看", pal::Teal, pal::Paper,
                                         {360.0f, 100.0f});
    At(watch->gameObject(), {0.5f, 0.0f}, {0.0f, 90.0f}, {360.0f, 100.0f});
    if (GameObject* label = watch->gameObject()->FindChild("Label")) Rect(label)->SetOffsetMin({60.0f, 0.0f});
    ui::Image* play = UiKit::AddImage(watch->gameObject(), "Video", pal::White, 0.0f, HudIcons::Video);
    At(play->gameObject(), {0.0f, 0.5f}, {70.0f, 0.0f}, {60.0f, 60.0f});
    // The id is set after the component has been added, so it is not there yet while AddComponent
    // runs.
    card->AddComponent<CashBuyGrid>()->ItemID = id;
    return card;
}

// Places the two offers side by side when wide, one above the other when tall.
class OffersLayout final : public Component {
public:
    Handle<ui::RectTransform> first;
    Handle<ui::RectTransform> second;

    // Works like GoodsPageLayout, placing the cards only when the shape changes or on the first
    // pass. The limit here is 1 to 1, so a square page counts as wide.
    void LateUpdate() override {
        auto* page = gameObject()->GetComponent<ui::RectTransform>();
        ui::RectTransform* a = first.Get();
        ui::RectTransform* b = second.Get();
        if (!page || !a || !b) return;
        const vec2 size = page->rect().size();
        const bool wide = size.x >= size.y;
        if (wide == wide_ && laidOut_) return;
        wide_ = wide;
        laidOut_ = true;
        const vec2 card{520.0f, 560.0f};
        if (wide) {
            // The centres are 600 apart and the cards 520 wide, which leaves 80 between them and
            // needs 1120 in all. The anchor at 0.45 sets the pair a little below the middle, away
            // from the hint at the top.
            a->Place({0.5f, 0.45f}, {-300.0f, 0.0f}, card);
            b->Place({0.5f, 0.45f}, {300.0f, 0.0f}, card);
        } else {
            // Centres 640 apart with cards 560 high leave the same 80 between them, 1200 from top
            // to bottom.
            a->Place({0.5f, 0.5f}, {0.0f, 320.0f}, card);
            b->Place({0.5f, 0.5f}, {0.0f, -320.0f}, card);
        }
    }

private:
    bool wide_ = false;
    bool laidOut_ = false;
};

}  // namespace

// Teaches ObjectCloner to carry a localised text's arguments, table and key over to a copy. The
// product row is a template with localised labels in it, so this has to be known before rows are
// cloned.
void ShopPages::RegisterCloners() {
    // BuildGoodsPage calls this each time it runs, so a second call must leave the first
    // registration as it is.
    if (ObjectCloner::IsRegistered<LocalizeString>()) return;
    ObjectCloner::Register<LocalizeString>([](const LocalizeString& from, LocalizeString& to) {
        to.SetArguments(from.arguments());
        to.SetEntry(from.tableName(), from.key());
    });
}

// The order matters: the cart comes before the row template, which stores a pointer to it, and
// MenuGoods comes last, when the named children it belongs with exist.
void ShopPages::BuildGoodsPage(GameObject* page) {
    RegisterCloners();
    GameObject* area = Node("商品区", page);
    GoodsCart* cart = BuildCart(page);
    BuildFilters(area);
    GameObject* listFrame = Node("商品列表", area);
    // The top margin of 184 is the filter bar's 164 plus one Gap.
    Inset(Rect(listFrame), {0.0f, 0.0f, 0.0f, ChipHeight * 2.0f + Gap * 2.0f});
    ui::Image* well = UiKit::AddImage(listFrame, "Well", pal::Butter, CardRadius);
    // Replaces the colour given just above with sand at 0.45 opacity, so what lies behind the list
    // shows through.
    well->SetColor(vec4(pal::Sand.r, pal::Sand.g, pal::Sand.b, 0.45f));
    well->rectTransform()->FillParent();
    GameObject* rows = ScrollList(listFrame, "列表", 12.0f);
    BuildRowTemplate(rows, cart);
    (void)CardShade;

    auto* layout = page->AddComponent<GoodsPageLayout>();
    // The layout moves these two rects only, so the filter bar and the product list travel
    // together as children of the area.
    layout->list = Rect(area);
    layout->cart = Rect(cart->gameObject());
    page->AddComponent<MenuGoods>();
}

// Puts a 70 high hint along the top and two offer cards below it. The cards get their final places
// from OffersLayout, not here.
void ShopPages::BuildBuyPage(GameObject* page) {
    ui::Text* hint = UiKit::AddLocalizedText(page, "说明", "ui.商店.优惠说明", 36.0f, pal::SoftInk,
                                             ui::TextAnchor::MiddleCenter);
    ui::RectTransform* hr = hint->rectTransform();
    hr->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    hr->SetPivot({0.5f, 1.0f});
    hr->SetSizeDelta({0.0f, 70.0f});
    GameObject* cash = BuildOffer(page, "CASH.1", HudIcons::Coin, "ui.商店.现金", pal::Mustard);
    GameObject* energy = BuildOffer(page, "SAN.1", HudIcons::Bolt, "ui.商店.体力", pal::Mint);
    auto* layout = page->AddComponent<OffersLayout>();
    // The first card goes left on a wide page and on top on a tall one, so swapping these two
    // lines swaps the offers on screen.
    layout->first = Rect(cash);
    layout->second = Rect(energy);
    page->AddComponent<MenuBuy>();
}

}  // namespace mm::content
