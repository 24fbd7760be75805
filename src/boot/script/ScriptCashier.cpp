/*
 * Supplies script readings about money and staff: the current energy, how far a remembered value
 * has dropped, and what a worker is doing. Each result is text, or a Missing reading that carries
 * the reason.
 */
#include "boot/script/ScriptCashier.h"

#include <cstdio>
#include <string>

#include "boot/script/ScriptContext.h"
#include "customers/Npc_Woker.h"
#include "data/DataManager.h"
#include "data/InvariantNumber.h"
#include "host/Engine.h"
#include "host/GameObject.h"
#include "host/Scene.h"

namespace mm::script {

Reading Energy(ScriptContext&, const Args&) {
    return Reading::Of(std::to_string(DataManager::GetCurrentEnergy()));
}

Reading Spent(ScriptContext& context, const Args& args) {
    const ScriptContext::Remembered* then = context.Recall(args.Text(0));
    if (!then) return Reading::Missing("nothing remembered as '" + args.Text(0) + "'");
    // Repeats the remembered reading with its original arguments, so both values come from the
    // same source; if it fails now, that failure is returned.
    const Reading now = then->read->entry->read(context, then->read->args);
    if (!now.ok) return now;
    float a = 0.0f;
    float b = 0.0f;
    if (!InvariantNumber::TryParseFloat(now.value, a) || !InvariantNumber::TryParseFloat(then->value, b))
        return Reading::Missing("'" + args.Text(0) + "' is no number");
    // Room for the longest difference of two finite floats: sign, 39 digits, point, two decimals
    // and the terminator.
    char text[48];
    // Then minus now, so a drop is positive: 100 remembered and 87.5 now give "12.50".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(b) - static_cast<double>(a));
    return Reading::Of(text);
}

Reading Worker(ScriptContext&, const Args&) {
    const Scene& scene = Engine::Get().activeScene();
    // A hired worker is the one to report; else an idle one.
    const Npc_Woker* found = nullptr;
    for (int i = 0; i < scene.rootCount(); ++i)
        if (const Npc_Woker* w = scene.root(i)->GetComponent<Npc_Woker>())
            if (!found || w->hasJob) found = w;
    if (!found) return Reading::Of("none");
    switch (found->phase()) {
        case Npc_Woker::Phase::Walking:
            return Reading::Of("walking");
        case Npc_Woker::Phase::Working:
            return Reading::Of("working");
        case Npc_Woker::Phase::Leaving:
            return Reading::Of("leaving");
        case Npc_Woker::Phase::Idle:
            break;
    }
    return Reading::Of("idle");
}

}  // namespace mm::script
