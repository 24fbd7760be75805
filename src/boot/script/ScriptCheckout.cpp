/*
 * Plays the checkout from a script: finds objects by name, taps where they appear on the screen,
 * and reports the checkout's state as text. Change and totals are read from the register screen's
 * own text, converted to cents, and turned into one button tap per piece of money or character.
 * Taking a payment chains these steps, entering the amount before pressing the matching confirm
 * button. Frames run only through the context, so game objects can come and go between steps and
 * are looked up again while waiting. Stocking racks and opening the shop call the game's objects
 * directly instead of touching the screen.
 */
#include "boot/script/ScriptCheckout.h"

#include <cmath>
#include <cstdio>

#include "boot/script/ScriptContext.h"
#include "customers/CashTableScreenUI.h"
#include "customers/CheckoutRules.h"
#include "customers/MoneyTable.h"
#include "customers/SettlementManager.h"
#include "customers/UI_Counter.h"
#include "data/DataManager.h"
#include "data/E_GoodsType.h"
#include "data/InvariantNumber.h"
#include "data/ItemData.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Input.h"
#include "host/Scene.h"
#include "host/Transform.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Camera.h"
#include "host/ui/Text.h"
#include "host/ui/UiTestKit.h"
#include "shopfloor/RackItem.h"
#include "shopfloor/RackLayout.h"
#include "shopfloor/RackManager.h"
#include "shopfloor/ShopManager.h"
#include "shopfloor/StorageType.h"

namespace mm::script {
namespace {

// Limit for each single wait, not for a whole command: giving change with four pieces may wait
// this long four times.
constexpr double ObjectWaitSeconds = 5.0;
constexpr const char* CounterScreenName = "UI_Counter";

// Depth-first with the root itself included, so of several objects with the same name the first in
// that order wins. Hidden objects are found too; callers that need a shown one must check
// activeInHierarchy themselves.
GameObject* FindByName(GameObject* root, std::string_view name) {
    if (root->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (GameObject* found = FindByName(root->child(i), name)) return found;
    return nullptr;
}

// "First/Child" as the widget paths read; a last part "*" is the first shown child.
GameObject* ResolveObject(std::string_view path, std::string& why) {
    const std::size_t slash = path.find('/');
    const std::string first(path.substr(0, slash));
    GameObject* g = GameObject::Find(first);
    // Fallback when the engine's own lookup finds nothing. The !g test stops the search at the
    // first match, so later scenes cannot replace it.
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (int i = 0; !g && i < scene->rootCount(); ++i)
            g = FindByName(scene->root(i), first);
    if (!g) {
        why = "no object named '" + first + "' in the loaded scenes";
        return nullptr;
    }
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (g && !rest.empty()) {
        const std::size_t next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        GameObject* child = nullptr;
        // Picks by visibility at the moment of the call, so the same path can give another object
        // a frame later.
        if (part == "*") {
            for (int i = 0; i < g->childCount() && !child; ++i)
                if (g->child(i)->activeInHierarchy()) child = g->child(i);
        } else {
            child = g->FindChild(part);
        }
        if (!child) {
            why = "'" + g->name() + "' has no " +
                  (part == "*" ? std::string("shown child") : "child '" + std::string(part) + "'");
            return nullptr;
        }
        g = child;
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return g;
}

bool Tap(ScriptContext& context, glm::vec2 at) {
    // Press and release fall in separate frames, so the game sees the finger down for a frame
    // before it lifts. False means that the run ended in one of them; callers then report
    // context.ended().
    Input::TouchDown(ScriptContext::TapFinger, at);
    if (!context.Frame()) return false;
    Input::TouchUp(ScriptContext::TapFinger, at);
    return context.Frame();
}

// The widget of the counter screen named `name` (a counter button), shown.
GameObject* CounterButton(const std::string& name) {
    // The reason is dropped on purpose: a missing screen, a missing button and a hidden one all
    // give null, which TapButton treats as "not yet" and polls again.
    std::string why;
    GameObject* screen = ResolveObject(CounterScreenName, why);
    GameObject* button = screen ? FindByName(screen, name) : nullptr;
    return button && button->activeInHierarchy() ? button : nullptr;
}

// Taps a counter button once it is shown, on the screen and at rest (the panels slide in).
Outcome TapButton(ScriptContext& context, const std::string& name) {
    GameObject* button = nullptr;
    // Starts off the screen, so the first poll can never count as at rest. For centres at x = 300,
    // 280, 280 (same y) the third poll is the first to succeed, because it equals the one before
    // it and lies within the screen.
    glm::vec2 last{-1.0f};
    const auto ready = [&] {
        button = CounterButton(name);
        if (!button) return false;
        const glm::vec2 at = ui::UiTestKit::ScreenCenter(button);
        const glm::vec2 size = Input::screenSize();
        const bool still = at == last;
        last = at;
        return still && at.x >= 0.0f && at.y >= 0.0f && at.x <= size.x && at.y <= size.y;
    };
    if (!context.StepUntil(ready, ObjectWaitSeconds))
        return Outcome::Failed("the counter button '" + name + "' is not shown at rest on the screen");
    if (!Tap(context, ui::UiTestKit::ScreenCenter(button))) return Outcome::Failed(context.ended());
    return Outcome::Done();
}

// An amount as the register screen shows it, read back in cents ("1,80" with a comma separator).
std::optional<std::int64_t> ShownCents(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return checkout::PosInput::ParseCents(text);
}

// Reads one amount from a page of the register screen, in cents. Each empty result comes with its
// reason in why, which callers pass on as the failure message.
std::optional<std::int64_t> ScreenAmount(const char* page, const char* name, std::string& why) {
    std::string path = std::string(CashTableScreenUI::ComputerScreenName) + "/Canvas/" + page + "/" + name;
    GameObject* text = ResolveObject(path, why);
    if (!text) return std::nullopt;
    // ResolveObject also returns hidden texts, so without this test an amount left on a page that
    // is not showing could be taken for the current one.
    if (!text->activeInHierarchy()) {
        why = "the register screen does not show its " + std::string(page) + " page";
        return std::nullopt;
    }
    const std::optional<std::int64_t> cents = ShownCents(ui::UiTestKit::TextOf(text));
    if (!cents) why = "the register screen shows '" + ui::UiTestKit::TextOf(text) + "'";
    return cents;
}

std::string TwoDecimals(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    // Values that round to zero from below would print as "-0.00"; skipping the first character
    // makes -0.004 read "0.00", so a comparison with 0.00 as text is not upset by the sign.
    if (text[0] == '-' && std::fabs(value) < 0.005) return text + 1;
    return text;
}

}  // namespace

Outcome TapObject(ScriptContext& context, const Args& args) {
    std::string why;
    GameObject* target = nullptr;
    // The result of the wait is ignored because target already tells it: if still null, why holds
    // the reason from the last poll. The wait is for the object to exist, not for it to be shown.
    context.StepUntil([&] { return (target = ResolveObject(args.Text(0), why)) != nullptr; },
                      ObjectWaitSeconds);
    if (!target) return Outcome::Failed(why);
    const render::Camera* camera = render::Camera::main();
    if (!camera) return Outcome::Failed("no camera shows the scene");
    glm::vec3 world = target->transform()->Position();
    // The collider's centre is in the object's local space, hence TransformPoint. Aiming at it
    // instead of the origin matters for objects whose origin lies at an edge or outside their
    // collider.
    if (const auto* box = target->GetComponent<BoxCollider>())
        world = target->transform()->TransformPoint(box->center());
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // Must come before the bounds test: a point behind the camera can still project to x and y
    // inside the screen.
    if (screen.z <= 0.0f) return Outcome::Failed("'" + target->name() + "' is behind the camera");
    const glm::vec2 size = Input::screenSize();
    if (screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y)
        return Outcome::Failed("'" + target->name() + "' is off the screen");
    if (!Tap(context, {screen.x, screen.y})) return Outcome::Failed(context.ended());
    return Outcome::Done("tapped '" + target->name() + "' at " + TwoDecimals(screen.x) + ", " +
                         TwoDecimals(screen.y));
}

Outcome ScanGoods(ScriptContext& context, const Args& args) {
    const double timeout = args.Option("timeout", 60.0);
    // Unscaled time, so the limit still runs out when the game's time scale is zero.
    const double until = context.engine().unscaledTime() + timeout;
    int taps = 0;
    for (;;) {
        // Fetched anew on each round, as frames have run since the last one. The payment test
        // comes before the deadline test, so a payment that began during the last round still
        // counts as success.
        const SettlementManager* checkout = SettlementManager::Instance();
        if (checkout && checkout->settlementType != 0) break;
        if (context.engine().unscaledTime() > until)
            return Outcome::Failed("no payment started within " + TwoDecimals(timeout) + " s (" +
                                   std::to_string(taps) + " taps)");
        const MoneyTable* table = checkout ? checkout->CashTable() : nullptr;
        GameObject* area = table ? table->ProductParent() : nullptr;
        GameObject* product = nullptr;
        for (int i = 0; area && i < area->childCount() && !product; ++i)
            if (area->child(i)->activeInHierarchy()) product = area->child(i);
        // Nothing to tap yet: run one frame and look again. Without that frame the loop would spin
        // with the game standing still.
        if (!product) {
            if (!context.Frame()) return Outcome::Failed(context.ended());
            continue;
        }
        const render::Camera* camera = render::Camera::main();
        if (!camera) return Outcome::Failed("no camera shows the scene");
        glm::vec3 world = product->transform()->Position();
        if (const auto* box = product->GetComponent<BoxCollider>())
            world = product->transform()->TransformPoint(box->center());
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z <= 0.0f) return Outcome::Failed("'" + product->name() + "' is behind the camera");
        if (!Tap(context, {screen.x, screen.y})) return Outcome::Failed(context.ended());
        // Counts taps sent, not goods scanned; a product still shown on the next round is tapped
        // again. The ten frames that follow last about 0.17 s at 60 frames a second, just longer
        // than the scanner's rest.
        ++taps;
        // The scanner rests 0.15 s after each scan.
        for (int f = 0; f < 10; ++f)
            if (!context.Frame()) return Outcome::Failed(context.ended());
    }
    return Outcome::Done(std::to_string(taps) + " taps");
}

Outcome GiveChange(ScriptContext& context, const Args& args) {
    std::string why;
    // The screen is read once, before the first tap; from then on left alone tracks what is still
    // to be given.
    const std::optional<std::int64_t> due =
        ScreenAmount(CashTableScreenUI::CashPageName, CashTableScreenUI::ChangeTextName, why);
    if (!due) return Outcome::Failed(why);
    std::int64_t left = *due + checkout::ToCents(args.Option("plus", 0.0));
    const std::int64_t giving = left;
    // Takes the pieces in the table's order and gives each as often as it fits before going on to
    // the next. With 180 left, a piece of 100 is tapped once and leaves 80. An amount of zero or
    // less taps nothing and still succeeds.
    for (const int piece : checkout::DenominationCents)
        for (; left >= piece; left -= piece) {
            const Outcome tapped =
                TapButton(context, "cash," + InvariantNumber::FormatFloat(checkout::FromCents(piece)));
            // Money tapped before the failure is not taken back.
            if (!tapped.ok) return tapped;
        }
    return Outcome::Done("gave " + checkout::CentsText(giving));
}

Outcome TypeTotal(ScriptContext& context, const Args& args) {
    std::string why;
    const std::optional<std::int64_t> total =
        ScreenAmount(CashTableScreenUI::CardPageName, CashTableScreenUI::TotalPriceTextName, why);
    if (!total) return Outcome::Failed(why);
    const std::string text = checkout::CentsText(*total + checkout::ToCents(args.Option("plus", 0.0)));
    // The point has a button of its own, apart from the digits: "12.30" taps "num,1", "num,2",
    // "function,.", "num,3", "num,0".
    for (const char c : text) {
        const Outcome tapped =
            TapButton(context, c == '.' ? std::string("function,.") : "num," + std::string(1, c));
        if (!tapped.ok) return tapped;
    }
    return Outcome::Done("typed " + text);
}

Outcome StockRacks(ScriptContext& context, const Args& args) {
    RackManager* racks = nullptr;
    context.StepUntil([&] { return (racks = RackManager::Instance()) && !racks->allRacks.empty(); },
                      ObjectWaitSeconds);
    if (!racks) return Outcome::Failed("no racks in this scene");
    int done = 0;
    int stocked = 0;
    for (const Handle<RackItem>& h : racks->allRacks) {
        RackItem* rack = h.Get();
        // Racks that no longer exist are skipped without counting towards N.
        if (!rack || done >= static_cast<int>(args.Number(0))) continue;
        ++done;
        for (const Handle<RackLayout>& l : rack->layoutScripts) {
            RackLayout* layer = l.Get();
            if (!layer) continue;
            for (int id = 0; id < ItemData::ItemCount(); ++id) {
                E_GoodsType type{};
                // Ids are tried in ascending order and the break below ends the search at the
                // first that fits, so a layer is given one kind of goods. Ids without a readable
                // type are passed over.
                if (!ItemData::ReadType(id, type) || !layer->CanIn(id, GoodsStorageType(type))) continue;
                layer->AddGoods(id, layer->maxContainers);
                // Adds the layer's count after filling, so goods that already lay there are
                // included in the total reported.
                stocked += layer->hasCount;
                break;
            }
        }
    }
    return Outcome::Done(std::to_string(stocked) + " goods on " + std::to_string(done) + " racks");
}

Outcome OpenShop(ScriptContext& context, const Args&) {
    ShopManager* shop = nullptr;
    // Waits because a script can get here before the scene's shop exists.
    context.StepUntil([&] { return (shop = ShopManager::Instance()) != nullptr; }, ObjectWaitSeconds);
    if (!shop) return Outcome::Failed("no shop in this scene");
    shop->SetActive(true);
    return Outcome::Done();
}

Outcome TakePayment(ScriptContext& context, const Args&) {
    const SettlementManager* checkout = SettlementManager::Instance();
    if (!checkout) return Outcome::Failed("no checkout in this game");
    const auto type = static_cast<E_PaymentType>(checkout->settlementType);
    if (type == E_PaymentType::None) return Outcome::Failed("no payment is being taken");
    // Once None is ruled out, everything but cash is handled as a card.
    const bool cash = type == E_PaymentType::Cash;
    // Empty arguments make the "plus" option fall back to 0, so the exact amount is entered. The
    // confirm button is pressed only after every tap of the amount has succeeded.
    const Outcome entered = cash ? GiveChange(context, Args{}) : TypeTotal(context, Args{});
    if (!entered.ok) return entered;
    const Outcome confirmed = TapButton(context, cash ? "function,cashok" : "function,ok");
    if (!confirmed.ok) return confirmed;
    return Outcome::Done(std::string(cash ? "cash, " : "card, ") + entered.detail);
}

Outcome Remember(ScriptContext& context, const Args& args) {
    // Relies on the entry's EXPR placeholder, for which the parser fills args.value; an entry
    // without it must not use this function.
    const ValueRead& read = *args.value;
    const Reading r = read.entry->read(context, read.args);
    if (!r.ok) return Outcome::Failed(r.value);
    // Keeps the expression along with its text, so that Gain can read the same value again later.
    // A failed reading returns earlier and stores nothing.
    context.Remember(args.Text(0), {args.value, r.value});
    return Outcome::Done(args.Text(0) + " = " + r.value);
}

Reading Gain(ScriptContext& context, const Args& args) {
    const ScriptContext::Remembered* then = context.Recall(args.Text(0));
    if (!then) return Reading::Missing("nothing remembered as '" + args.Text(0) + "'");
    // Runs the remembered expression again with its original arguments. If 20 was remembered and
    // it now reads 21.8, the result is "1.80"; a fall gives a negative number.
    const Reading now = then->read->entry->read(context, then->read->args);
    if (!now.ok) return now;
    float a = 0.0f;
    float b = 0.0f;
    if (!InvariantNumber::TryParseFloat(now.value, a) || !InvariantNumber::TryParseFloat(then->value, b))
        return Reading::Missing("'" + args.Text(0) + "' is no number");
    return Reading::Of(TwoDecimals(static_cast<double>(a) - static_cast<double>(b)));
}

Reading Queue(ScriptContext&, const Args&) {
    const ShopManager* shop = ShopManager::Instance();
    if (!shop) return Reading::Missing("no shop in this scene");
    // Counts live handles only, so a customer who is gone but still listed does not lengthen the
    // queue.
    int n = 0;
    for (const Handle<Component>& h : shop->usedPaymentList)
        if (h) ++n;
    return Reading::Of(std::to_string(n));
}

Reading CounterGoods(ScriptContext&, const Args&) {
    const SettlementManager* checkout = SettlementManager::Instance();
    const MoneyTable* table = checkout ? checkout->CashTable() : nullptr;
    // Missing rather than "0": a condition such as counter = 0 then fails where there is no
    // counter, instead of passing by accident.
    if (!table) return Reading::Missing("no checkout counter in this scene");
    return Reading::Of(std::to_string(table->hasCount));
}

Reading Payment(ScriptContext&, const Args&) {
    const SettlementManager* checkout = SettlementManager::Instance();
    if (!checkout) return Reading::Missing("no checkout in this game");
    switch (static_cast<E_PaymentType>(checkout->settlementType)) {
        case E_PaymentType::Cash:
            return Reading::Of("cash");
        case E_PaymentType::Card:
            return Reading::Of("card");
        case E_PaymentType::None:
            break;
    }
    // Reached for None and also for a value outside the enum, as the switch has no default.
    return Reading::Of("none");
}

Reading Served(ScriptContext&, const Args&) {
    return Reading::Of(std::to_string(DataManager::CustomersNum()));
}

std::string ExpandRemembered(const ScriptContext& context, const std::string& expected) {
    // Only a whole word that starts with $ is replaced: if "start" holds 20, "$start" becomes
    // "20", while a lone "$" or "a$b" stays as written. An unknown label also stays, so the
    // comparison is made with the literal "$label".
    if (expected.size() < 2 || expected.front() != '$') return expected;
    const ScriptContext::Remembered* r = context.Recall(expected.substr(1));
    return r ? r->value : expected;
}

}  // namespace mm::script
