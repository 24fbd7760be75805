/*
 * Gives an item its name, gaze collider, sound and press reactions. Awake fills in the name and
 * runs HightInit, which adds the collider on its first pass. AudioInit has to run before PlayAudio
 * can be heard, because it creates the source. A localized name is looked up through a listener
 * that lives from the first SetLocalizedName until OnDestroy.
 */
#include "shopfloor/BaseItem.h"

#include "framework/AudioManager.h"
#include "framework/GameTool.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "host/GameObject.h"
#include "host/audio/AudioSource.h"
#include "host/l10n/LocalizationSystem.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/Collider.h"

namespace mm {

void BaseItem::Awake() {
    // A name set before Awake is kept.
    if (myName.empty()) myName = gameObject()->name();
    HightInit(nullptr);
}

void BaseItem::HightInit(Transform* meshTransform) {
    // Read before the base call, which may change the flag; once it is set, later calls leave the
    // collider and its trigger flag alone.
    const bool firstTime = !lightHasInit;
    OutLineItem::HightInit(meshTransform);
    if (firstTime) EyelineColliderInit(false);
}

void BaseItem::AudioInit(const std::string& audioClipName, float _minDistance, float _maxDistance) {
    AudioSource* source = gameObject()->GetOrAddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetMinDistance(_minDistance);
    source->SetMaxDistance(_maxDistance);
    if (AudioManager* audio = AudioManager::Instance()) source->SetClip(audio->GetAudioClip(audioClipName));
    au_Audio.Reset(source);
    onPlayClipName = audioClipName;
}

void BaseItem::PlayAudio() {
    PlayAudio(onPlayClipName, KeepDistance, KeepDistance);
}

void BaseItem::PlayAudio(const std::string& newClipName, float _minDistance, float _maxDistance) {
    AudioSource* source = au_Audio.Get();
    if (!source || newClipName.empty()) return;
    if (newClipName != onPlayClipName) {
        if (AudioManager* audio = AudioManager::Instance()) source->SetClip(audio->GetAudioClip(newClipName));
    }
    // Both distances must be positive to take effect: -1 and 7 change neither.
    if (_minDistance > 0.0f && _maxDistance > 0.0f) {
        source->SetMinDistance(_minDistance);
        source->SetMaxDistance(_maxDistance);
    }
    if (!source->isPlaying()) source->Play();
}

// The screen is requested before the callbacks run, so a callback acts after the ShowUI call.
void BaseItem::OnHandleByPlayer(PBehaviour* /*player*/) {
    if (openUi != E_UiId::NullUI) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowUI(openUi);
    }
    // A callback may add or remove callbacks: run the list as it was at the press.
    const std::vector<Callback> callbacks = OnPlayerControl;
    // Calling an empty std::function throws, so empty entries are skipped.
    for (const Callback& fn : callbacks)
        if (fn) fn();
}

void BaseItem::OnHandleByPlayerLongPress() {
    const std::vector<Callback> callbacks = OnPlayerLongPressControl;
    for (const Callback& fn : callbacks)
        if (fn) fn();
}

void BaseItem::OnLongPressHandleByPlayer(PBehaviour* /*player*/) {}

void BaseItem::OnLookMe(PBehaviour* /*player*/) {
    LightUp();
}

void BaseItem::OnNotLookMe(PBehaviour* /*player*/) {
    LightDown();
    GameTool::Log("物品：" + gameObject()->name() + " 已经离开了视线");
}

void BaseItem::SetName(const std::string& str) {
    myName = str;
}

void BaseItem::EyelineColliderInit(bool isTrigger) {
    // Asks for the base type, so a collider of another shape already on the object is used and no
    // box is added.
    Collider* collider = gameObject()->GetComponent<Collider>();
    if (!collider) collider = gameObject()->AddComponent<BoxCollider>();
    collider->SetTrigger(isTrigger);
}

void BaseItem::SetLocalizedName(std::string table, std::string key) {
    nameTable_ = std::move(table);
    nameKey_ = std::move(key);
    // 0 means not registered. Further calls just replace table and key, which the one listener
    // reads when the language changes.
    if (localeListener_ == 0) {
        localeListener_ = l10n::LocalizationSystem::Get().AddSelectedLocaleChangedListener(
            [this](const l10n::Locale&) { RefreshLocalizedName(); });
    }
    RefreshLocalizedName();
}

// A missing entry logs a warning and leaves the previous name in place.
void BaseItem::RefreshLocalizedName() {
    if (auto text = LocalizationManager::GetString(nameTable_, nameKey_)) {
        SetName(*text);
    } else {
        GameTool::LogWarning("多语言：表【" + nameTable_ + "】中没有【" + nameKey_ + "】");
    }
}

void BaseItem::OnDestroy() {
    // The listener captures this, so it must be removed before the item goes away; the reset to 0
    // makes a repeated call skip the removal.
    if (localeListener_ != 0) {
        l10n::LocalizationSystem::Get().RemoveSelectedLocaleChangedListener(localeListener_);
        localeListener_ = 0;
    }
    OutLineItem::OnDestroy();
}

}  // namespace mm
