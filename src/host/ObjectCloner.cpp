/*
 * Copies an object tree in two passes driven by a table of per-type cloners. The first pass walks
 * the tree depth first, creates each object, adds and fills its components, and records every
 * original with its copy in a map. The second pass uses that finished map to redirect references
 * between components. The root copy stays inactive through both passes and takes over the
 * original's activity as the very last step.
 */
#include "host/ObjectCloner.h"

#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/Log.h"
#include "host/Transform.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/Image.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/RectMask2D.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Selectable.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"

namespace mm {
namespace {

// A component whose references wait for the second pass. Both pointers are borrowed and used only
// within one Instantiate call.
struct PendingRemap {
    const Component* original;
    Component* copy;
};

void CopyGraphic(const ui::Graphic& from, ui::Graphic& to) {
    to.SetColor(from.color());
    to.SetRaycastTarget(from.raycastTarget());
}

// Leaves out the target graphic: it is a reference, and its copy may not exist yet when this runs.
// RemapSelectable sets it later.
void CopySelectable(const ui::Selectable& from, ui::Selectable& to) {
    to.SetInteractable(from.interactable());
    to.SetTransition(from.transition());
    to.SetColors(from.colors());
}

// Reads the reference from the original, since the copy's own target graphic has not been set by
// its cloner.
void RemapSelectable(const ui::Selectable& from, ui::Selectable& to, const ObjectCloner::Map& map) {
    to.SetTargetGraphic(map.Remap(from.targetGraphic()));
}

}  // namespace

// A function-local static is built on first use, so Register also works from the initialisers of
// other statics.
std::unordered_map<std::type_index, ObjectCloner::Entry>& ObjectCloner::Registry() {
    static std::unordered_map<std::type_index, Entry> registry;
    return registry;
}

// Runs once, at the first Instantiate with an original. Register replaces existing entries, so a
// widget cloner registered before that call is overwritten here, while one registered afterwards
// stays.
void ObjectCloner::RegisterWidgets() {
    static bool done = false;
    if (done) return;
    done = true;
    Register<ui::RectTransform>(
        [](const ui::RectTransform& from, ui::RectTransform& to) { to.CopyPlacement(from); });
    Register<ui::Image>([](const ui::Image& from, ui::Image& to) {
        CopyGraphic(from, to);
        to.SetSprite(from.sprite());
        to.SetPreserveAspect(from.preserveAspect());
        to.SetCornerRadius(from.cornerRadius());
        to.SetType(from.type());
        to.SetFillMethod(from.fillMethod());
        to.SetFillOrigin(from.fillOrigin());
        to.SetFillAmount(from.fillAmount());
        to.SetFillClockwise(from.fillClockwise());
    });
    Register<ui::Text>([](const ui::Text& from, ui::Text& to) {
        CopyGraphic(from, to);
        to.SetText(from.text());
        to.SetFont(from.font());
        to.SetFontSize(from.fontSize());
        to.SetFontStyle(from.fontStyle());
        to.SetAlignment(from.alignment());
        to.SetLineSpacing(from.lineSpacing());
        to.SetHorizontalOverflow(from.horizontalOverflow());
        to.SetVerticalOverflow(from.verticalOverflow());
        to.SetBestFit(from.bestFit(), from.bestFitMinSize(), from.bestFitMaxSize());
        to.SetRichText(from.richText());
    });
    Register<ui::Button>(CopySelectable, RemapSelectable);
    Register<ui::Toggle>(
        [](const ui::Toggle& from, ui::Toggle& to) {
            CopySelectable(from, to);
            to.SetIsOnWithoutNotify(from.isOn());
        },
        [](const ui::Toggle& from, ui::Toggle& to, const Map& map) {
            RemapSelectable(from, to, map);
            to.SetGraphic(map.Remap(from.graphic()));
            // A group inside the subtree becomes its copy; with a group outside it, original and
            // copy share the same one.
            to.SetGroup(map.Remap(from.group()));
        });
    Register<ui::CanvasGroup>([](const ui::CanvasGroup& from, ui::CanvasGroup& to) {
        to.SetAlpha(from.alpha());
        to.SetInteractable(from.interactable());
        to.SetBlocksRaycasts(from.blocksRaycasts());
        to.SetIgnoreParentGroups(from.ignoreParentGroups());
    });
    Register<ui::LayoutElement>([](const ui::LayoutElement& from, ui::LayoutElement& to) {
        to.SetIgnoreLayout(from.ignoreLayout());
        to.SetMinSize(from.minWidth(), from.minHeight());
        to.SetPreferredSize(from.preferredWidth(), from.preferredHeight());
        to.SetFlexibleSize(from.flexibleWidth(), from.flexibleHeight());
    });
    // The empty copy function means the mask is added with its defaults and only its enabled flag
    // is carried over. Without this entry it would be left out with a warning.
    Register<ui::RectMask2D>({});
}

GameObject* ObjectCloner::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) return nullptr;
    RegisterWidgets();
    static std::unordered_set<std::type_index> warned;
    // Room for every object and component of the subtree up front: the map would otherwise rehash a few
    // times while a row of a hundred entries is copied.
    auto countEntries = [](auto& self, const GameObject* g) -> std::size_t {
        // An object with 3 components and two childless children of 2 components each gives 4 + 3
        // + 3 = 10. Components that are skipped later are counted too.
        std::size_t n = 1 + g->components().size();
        for (int i = 0; i < g->childCount(); ++i)
            n += self(self, g->child(i));
        return n;
    };
    Map map;
    map.Reserve(countEntries(countEntries, original));
    std::vector<PendingRemap> remaps;
    // A row of a list has a hundred components of a dozen types: the registry (keyed by type name, hashed and
    // compared as text) is asked once per type, then the answer is found by the type's address.
    std::vector<std::pair<const std::type_info*, const Entry*>> known;
    // Looks up the exact dynamic type, so a class derived from a registered one needs its own
    // cloner. A missing cloner is remembered as nullptr as well.
    auto entryFor = [&](const Component& c) -> const Entry* {
        const std::type_info& type = typeid(c);
        for (const auto& [seen, entry] : known)
            if (seen == &type) return entry;
        auto it = Registry().find(std::type_index(type));
        const Entry* entry = it == Registry().end() ? nullptr : &it->second;
        known.emplace_back(&type, entry);
        return entry;
    };

    // Builds the copy of one object below `under`; the root copy starts switched off so that nothing in it
    // wakes before the whole subtree is there.
    auto copyObject = [&](auto& self, const GameObject* from, GameObject* under, bool root) -> GameObject* {
        GameObject* to = GameObject::Create(root ? from->name() + CloneSuffix : from->name(), under);
        if (root) to->SetActive(false);
        map.Add(from, to);
        map.Add(from->transform(), to->transform());
        to->SetLayer(from->layer());
        to->SetTag(from->tag());
        to->transform()->SetLocalPositionAndRotation(from->transform()->localPosition(),
                                                     from->transform()->localRotation());
        to->transform()->SetLocalScale(from->transform()->localScale());
        for (const auto& component : from->components()) {
            const Component* c = component.get();
            // The new object already has its transform, whose pose was copied above. Components
            // skipped here or below get no map entry, so Remap returns references to them
            // unchanged.
            if (c == from->transform() || c->IsDestroying()) continue;
            const Entry* entry = entryFor(*c);
            if (!entry) {
                if (warned.insert(std::type_index(typeid(*c))).second)
                    Log::Warning(std::string("ObjectCloner: no cloner for ") + typeid(*c).name() + " on '" +
                                 from->name() + "'; left out of the copy");
                continue;
            }
            Component* copy = entry->add(*c, *to);
            copy->SetEnabled(c->enabled());
            map.Add(c, copy);
            if (entry->remap) remaps.push_back({c, copy});
        }
        // A child can take its activity at once because the inactive root above keeps it asleep.
        if (!root) to->SetActive(from->activeSelf());
        for (int i = 0; i < from->childCount(); ++i)
            self(self, from->child(i), to, false);
        return to;
    };
    GameObject* copy = copyObject(copyObject, original, parent, true);
    // Waits for the whole walk because a reference may point further down: a toggle on the root is
    // copied before the graphic in its child.
    for (const PendingRemap& r : remaps) {
        const Entry* entry = entryFor(*r.original);
        if (entry && entry->remap) entry->remap(*r.original, *r.copy, map);
    }
    // Must follow the remaps, or a waking component would still see references not yet pointed
    // into the copy. An inactive original leaves the copy inactive.
    copy->SetActive(original->activeSelf());
    return copy;
}

}  // namespace mm
